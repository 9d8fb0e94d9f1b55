#include "common/text/utf8.h"

#include <cstdint>

namespace common {

namespace {

// Length of the UTF-8 character that starts with `lead`, or 0 for a byte that cannot start one.
int length_of_lead(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` may stand at place `index` (1-based after the lead) of a character that starts
// with `lead`; rejects overlong forms, surrogates and code points above U+10FFFF.
bool valid_continuation(std::uint8_t lead, int index, std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) return false;
  if (index != 1) return true;
  if (lead == 0xE0) return byte >= 0xA0;
  if (lead == 0xED) return byte <= 0x9F;
  if (lead == 0xF0) return byte >= 0x90;
  if (lead == 0xF4) return byte <= 0x8F;
  return true;
}

char32_t code_point_of(std::string_view character) {
  const auto lead = static_cast<std::uint8_t>(character[0]);
  const int length = static_cast<int>(character.size());
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) value = (value << 6) | (character[i] & 0x3F);
  return value;
}

}  // namespace

Utf8Character first_utf8_character(std::string_view bytes) {
  using Kind = Utf8Character::Kind;
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const auto length = static_cast<std::size_t>(length_of_lead(lead));
  if (length == 0) return {Kind::kInvalid, 1, 0};
  std::size_t good = 1;
  while (good < length && good < bytes.size() &&
         valid_continuation(lead, static_cast<int>(good), static_cast<std::uint8_t>(bytes[good]))) {
    ++good;
  }
  if (good == length) return {Kind::kValid, length, code_point_of(bytes.substr(0, length))};
  if (good == bytes.size()) return {Kind::kCut, 0, 0};
  return {Kind::kInvalid, 1, 0};
}

std::optional<std::size_t> utf8_character_count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const Utf8Character character = first_utf8_character(text);
    if (character.kind != Utf8Character::Kind::kValid) return std::nullopt;
    text.remove_prefix(character.length);
    ++count;
  }
  return count;
}

}  // namespace common
