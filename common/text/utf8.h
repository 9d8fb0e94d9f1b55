// Reading UTF-8, one character at a time: what is valid UTF-8 (no overlong form, no surrogate,
// nothing above U+10FFFF), where a character ends, and which code point it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace common {

/// The first character of some UTF-8 bytes.
struct Utf8Character {
  /// What the bytes hold.
  enum class Kind {
    kValid,    ///< A whole character: `length` bytes, `code_point`.
    kCut,      ///< The bytes end inside a character whose bytes so far are valid.
    kInvalid,  ///< The first byte does not start valid UTF-8 (`length` 1).
  };
  Kind kind;            ///< What the bytes hold.
  std::size_t length;   ///< Bytes that the character takes (1 when invalid, 0 when cut).
  char32_t code_point;  ///< Its code point, when valid.
};

/// Reads the first character of `bytes`, which is not empty.
Utf8Character first_utf8_character(std::string_view bytes);

/// How many characters `text` holds, or nothing when it is not valid UTF-8 whole.
std::optional<std::size_t> utf8_character_count(std::string_view text);

}  // namespace common
