// Code page 437, the front end's text encoding, and its meeting with UTF-8:
// texts are written readably in the source and stored as CP437 bytes; the
// screen shows each byte as its glyph; a child's UTF-8 output comes back as
// CP437 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace front_end {

/// The UTF-8 glyph that code page 437 shows for a byte (24 is "↑", 1 is "☺"; 0 shows as a blank).
std::string_view cp437_glyph(std::uint8_t byte);

/// The Unicode character of the glyph that code page 437 shows for a byte (1 is U+263A "☺").
char32_t cp437_code_point(std::uint8_t byte);

/// Converts CP437 bytes to UTF-8, every byte shown as its glyph.
std::string utf8_from_cp437(std::string_view cp437);

/// The CP437 byte of a Unicode character: ASCII maps to itself, other characters to their glyph's
/// byte.
std::optional<std::uint8_t> cp437_from_code_point(char32_t code_point);

/// Converts UTF-8 to CP437: a character without a CP437 glyph becomes "?", bytes that are not
/// valid UTF-8 are taken as CP437 bytes.
std::string cp437_from_utf8(std::string_view utf8);

/// The first character of some UTF-8 bytes.
struct Utf8Char {
  /// What the bytes held.
  enum class Kind {
    kIncomplete,  ///< The bytes end inside a character: wait for more.
    kAscii,       ///< One ASCII byte.
    kMapped,      ///< A character with a CP437 glyph.
    kUnmapped,    ///< A character without one; byte is "?".
    kInvalid,     ///< A byte that does not start valid UTF-8; byte is that byte.
  };
  Kind kind;           ///< What the bytes held.
  std::size_t length;  ///< Bytes that the character takes (0 when incomplete).
  std::uint8_t byte;   ///< Its CP437 byte.
};

/// Reads the first character of `bytes` (not empty); at_end says that no more bytes follow.
Utf8Char first_utf8_char(std::string_view bytes, bool at_end);

/// Decodes UTF-8 that arrives in pieces (a child's output read from a pipe) into CP437.
class Utf8ToCp437Decoder {
 public:
  /// One decoded character.
  struct Char {
    std::uint8_t byte;  ///< Its CP437 byte.
    bool plain;  ///< True when it came as one ASCII byte, so that a control code acts as one.
  };

  /// Decodes a piece; a character cut at the end of the piece waits for the next piece.
  std::vector<Char> feed(std::string_view bytes);

  /// Ends the stream: a character still cut short is given back as CP437 bytes.
  std::vector<Char> finish();

 private:
  /// Decodes the pending bytes; at_end gives back a cut character's bytes.
  std::vector<Char> decode(bool at_end);

  std::string pending_;
};

}  // namespace front_end
