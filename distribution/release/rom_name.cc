/*
 * Checks a --rom-name value and returns one French line for its first fault, or "" when it has
 * none. The checks run in this order: valid UTF-8, then the length in characters and control
 * characters, then the characters and ends that Windows refuses in file names, then Windows device
 * names, and last the name zozez in any ASCII case. Only the messages after the first two checks
 * repeat the name, because before that it may not print as given.
 */
#include "distribution/release/rom_name.h"

#include <optional>

#include "common/text/device_name.h"
#include "common/text/utf8.h"

namespace release {

namespace {

// C0 and C1 controls, DEL, and the line and paragraph separators, which break a line.
bool is_control(char32_t code_point) {
  // C1 controls cover 0x80–0x9F, so U+0085 (next line) counts too. U+2028 and U+2029 are included
  // because they break a line.
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F) || code_point == 0x2028 ||
         code_point == 0x2029;
}

// Called only after utf8_character_count has confirmed that the name is UTF-8, so each step moves
// by a whole character.
bool has_control_character(std::string_view name) {
  while (!name.empty()) {
    const common::Utf8Character character = common::first_utf8_character(name);
    if (is_control(character.code_point)) return true;
    name.remove_prefix(character.length);
  }
  return false;
}

// `lower` must already be lower case. Only A–Z are folded, so "ZOZEZ" and "Zozez" match while
// non-ASCII bytes compare exactly.
bool equals_ignoring_ascii_case(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c =
        name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string describe_rom_name_fault(std::string_view name) {
  const std::string given(name);
  // The name itself is not repeated where it may not print as it is.
  const std::optional<std::size_t> characters = common::utf8_character_count(name);
  if (!characters) {
    return "--rom-name: le nom donné n'est pas écrit en UTF-8 ; donnez-le tel qu'il s'affiche, "
           "par exemple \"Korvath (Japan)\"";
  }
  if (*characters > kLongestRomName || has_control_character(name)) {
    return "--rom-name: le nom donné ne peut pas être un nom de fichier (" +
           std::to_string(kLongestRomName) + " caractères au plus, sans caractère de contrôle)";
  }
  // An empty name passes the two earlier checks (zero characters, no control) and is refused here.
  if (name.empty() || name.front() == '.' || name.back() == '.' || name.front() == ' ' ||
      name.back() == ' ' || name.find_first_of("/\\:*?\"<>|") != std::string_view::npos) {
    return "--rom-name " + given +
           ": ce nom ne peut pas être un nom de fichier (ni / \\ : * ? \" < > |, ni point ou "
           "espace au début ou à la fin)";
  }
  if (common::is_device_file_name(name)) {
    return "--rom-name " + given +
           ": c'est un nom que Windows réserve à un périphérique, qu'aucun programme de Windows "
           "ne peut ouvrir comme un fichier ; donnez le nom de la rom, par exemple \"Korvath "
           "(Japan)\"";
  }
  if (equals_ignoring_ascii_case(name, "zozez")) {
    return "--rom-name " + given +
           ": c'est le nom du patch zozez.ips de la version ; donnez le nom de la rom, par "
           "exemple \"Korvath (Japan)\"";
  }
  return {};
}

}  // namespace release
