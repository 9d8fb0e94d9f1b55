#include "front_end/core/cp437.h"

#include <array>
#include <unordered_map>

#include "common/text/utf8.h"

namespace front_end {

namespace {

// Glyphs of bytes 0-31 and 128-255; 32-126 are ASCII and 127 is the house.
constexpr const char* kLowGlyphs[32] = {" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙",
                                        "♂", "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§",
                                        "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
constexpr const char* kHighGlyphRows[8] = {
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "áíóúñÑªº¿⌐¬½¼¡«»", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "αßΓπΣσµτΦΘΩδ∞φε∩", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"};

// The code point of one whole UTF-8 character.
char32_t code_point_of(std::string_view character) {
  return common::first_utf8_character(character).code_point;
}

struct Tables {
  std::array<std::string, 256> glyphs;
  std::unordered_map<char32_t, std::uint8_t> bytes_of_code_points;

  Tables() {
    for (int byte = 0; byte < 32; ++byte) glyphs[byte] = kLowGlyphs[byte];
    for (int byte = 32; byte < 127; ++byte) glyphs[byte] = std::string(1, static_cast<char>(byte));
    glyphs[127] = "⌂";
    int byte = 128;
    for (std::string_view row : kHighGlyphRows) {
      for (std::size_t i = 0; i < row.size(); byte++) {
        const std::size_t length = common::first_utf8_character(row.substr(i)).length;
        glyphs[byte] = std::string(row.substr(i, length));
        i += length;
      }
    }
    for (int b = 1; b < 256; ++b) {
      if (b >= 32 && b < 127) continue;
      bytes_of_code_points.emplace(code_point_of(glyphs[b]), static_cast<std::uint8_t>(b));
    }
    // Beta is often written for the German sharp s that shares its glyph.
    bytes_of_code_points.emplace(U'β', 0xE1);
  }
};

const Tables& tables() {
  static const Tables instance;
  return instance;
}

}  // namespace

Utf8Char first_utf8_char(std::string_view bytes, bool at_end) {
  using Kind = Utf8Char::Kind;
  const common::Utf8Character character = common::first_utf8_character(bytes);
  switch (character.kind) {
    case common::Utf8Character::Kind::kValid: {
      if (character.length == 1) return {Kind::kAscii, 1, static_cast<std::uint8_t>(bytes[0])};
      const auto byte = cp437_from_code_point(character.code_point);
      if (!byte) return {Kind::kUnmapped, character.length, '?'};
      return {Kind::kMapped, character.length, *byte};
    }
    case common::Utf8Character::Kind::kCut:
      // A character cut by the end of the bytes waits for the rest.
      if (!at_end) return {Kind::kIncomplete, 0, 0};
      break;
    case common::Utf8Character::Kind::kInvalid:
      break;
  }
  return {Kind::kInvalid, 1, static_cast<std::uint8_t>(bytes[0])};  // taken as CP437
}

std::string_view cp437_glyph(std::uint8_t byte) {
  return tables().glyphs[byte];
}

char32_t cp437_code_point(std::uint8_t byte) {
  return code_point_of(tables().glyphs[byte]);
}

std::string utf8_from_cp437(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (char c : cp437) utf8 += cp437_glyph(static_cast<std::uint8_t>(c));
  return utf8;
}

std::optional<std::uint8_t> cp437_from_code_point(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  const auto& map = tables().bytes_of_code_points;
  const auto found = map.find(code_point);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

std::string cp437_from_utf8(std::string_view utf8) {
  Utf8ToCp437Decoder decoder;
  std::string cp437;
  for (const auto& c : decoder.feed(utf8)) cp437 += static_cast<char>(c.byte);
  for (const auto& c : decoder.finish()) cp437 += static_cast<char>(c.byte);
  return cp437;
}

std::vector<Utf8ToCp437Decoder::Char> Utf8ToCp437Decoder::feed(std::string_view bytes) {
  pending_ += bytes;
  return decode(false);
}

std::vector<Utf8ToCp437Decoder::Char> Utf8ToCp437Decoder::finish() {
  return decode(true);
}

std::vector<Utf8ToCp437Decoder::Char> Utf8ToCp437Decoder::decode(bool at_end) {
  std::vector<Char> out;
  out.reserve(pending_.size());
  std::size_t i = 0;
  while (i < pending_.size()) {
    // ASCII, most of what programs write, without a call for each character.
    if (const auto byte = static_cast<std::uint8_t>(pending_[i]); byte < 0x80) {
      out.push_back({byte, true});
      ++i;
      continue;
    }
    const Utf8Char c = first_utf8_char(std::string_view(pending_).substr(i), at_end);
    if (c.kind == Utf8Char::Kind::kIncomplete) break;
    out.push_back({c.byte, c.kind == Utf8Char::Kind::kAscii});
    i += c.length;
  }
  pending_.erase(0, i);
  return out;
}

}  // namespace front_end
