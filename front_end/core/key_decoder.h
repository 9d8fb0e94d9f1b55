// Turns the bytes that a terminal sends for keys into the key texts of the
// DOS keyboard: one character for an ordinary key, code 0 and a scan code
// for an extended key. Pure: no I/O, no clock.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace front_end {

/// The result of decoding the first key of some bytes.
struct DecodedKey {
  std::size_t consumed = 0;  ///< Bytes used; 0 means the bytes end inside a key: wait for more.
  std::string key;           ///< The key text; empty for a key that is dropped.
};

/// Decodes the first key in `bytes` (which must not be empty). When `input_idle` is true no more
/// bytes are coming soon, so a lone or cut escape sequence is taken as the Escape key.
DecodedKey decode_key(std::string_view bytes, bool input_idle);

}  // namespace front_end
