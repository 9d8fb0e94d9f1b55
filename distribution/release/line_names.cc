/*
 * Checks the names of a release line before they reach the installer. An add-on label is read one
 * UTF-8 character at a time, counting positions from 1, and refused at the first character past
 * the length limit, the first control code, or the first code point without a CP437 glyph. A
 * version is refused unless its ASCII characters fit the rule. screen_label converts a label that
 * passed these checks.
 */
#include "distribution/release/line_names.h"

#include <optional>

#include "common/image/release_line.h"
#include "common/text/utf8.h"
#include "front_end/core/cp437.h"

namespace release {

namespace {

// C0 and C1 controls and DEL: the screen shows a glyph for some of their codes, but a label
// holds none of them.
bool is_control(char32_t code_point) {
  // For example, U+0009 and U+0085 are refused here, while U+00A0 passes and is left to the CP437
  // test.
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

bool is_letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string describe_label_fault(std::string_view argument, std::string_view label) {
  const std::string prefix = "--addon \"" + std::string(argument) + "\": le libellé ";
  // Bytes that are not UTF-8 are refused before any character is decoded below; this line does not
  // quote the argument.
  if (!common::utf8_character_count(label)) {
    return "--addon: le libellé donné n'est pas écrit en UTF-8 ; donnez-le tel qu'il doit "
           "s'afficher";
  }
  // Both "" and a label of blanks only have no character other than a space.
  if (label.find_first_not_of(' ') == std::string_view::npos) {
    return prefix + "est vide : le programme d'installation n'aurait rien à afficher";
  }
  std::size_t position = 0;
  for (std::string_view rest = label; !rest.empty();) {
    const common::Utf8Character character = common::first_utf8_character(rest);
    const std::string shown(rest.substr(0, character.length));
    rest.remove_prefix(character.length);
    ++position;
    // Position counts characters, not bytes, so "é" is one. Length is tested first, so a 31st
    // character is reported as too many even when it is also a control code.
    if (position > common::kLongestAddOnLabel) {
      return prefix + "a plus de " + std::to_string(common::kLongestAddOnLabel) +
             " caractères, qu'une ligne de l'écran ne peut pas montrer (caractère " +
             std::to_string(position) + " : « " + shown + " »)";
    }
    if (is_control(character.code_point)) {
      return prefix + "contient un caractère de contrôle, que l'écran ne peut pas montrer (" +
             "caractère " + std::to_string(position) + ")";
    }
    if (!front_end::cp437_from_code_point(character.code_point)) {
      return prefix + "ne peut pas s'afficher : l'écran du programme d'installation n'a pas de " +
             "glyphe pour « " + shown + " » (caractère " + std::to_string(position) +
             ") dans la page de codes 437";
    }
  }
  return {};
}

std::string screen_label(std::string_view label) {
  return front_end::cp437_from_utf8(label);
}

std::string describe_version_fault(std::string_view option, std::string_view version) {
  // For example, "1.1" and "2.0-beta" fit, "1." fails on its last character, ".1" on its first,
  // and "" fails before the loop.
  bool fits = !version.empty() && version.size() <= kLongestVersion &&
              is_letter_or_digit(version.front()) && is_letter_or_digit(version.back());
  // Once fits is false it stays false, yet every character is still visited.
  for (const char c : version) {
    fits = fits && (is_letter_or_digit(c) || c == '.' || c == '-' || c == '_');
  }
  if (fits) return {};
  return std::string(option) + ": « " + std::string(version) +
         " » n'est pas un numéro de version : de 1 à " + std::to_string(kLongestVersion) +
         " lettres et chiffres, avec des points, tirets ou soulignés entre eux, par exemple 1.1";
}

}  // namespace release
