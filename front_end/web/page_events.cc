#include "front_end/web/page_events.h"

#include <charconv>

#include "front_end/core/cp437.h"
#include "front_end/core/dos_keys.h"
#include "front_end/core/screen_model.h"

namespace front_end {

namespace {

struct NamedKey {
  std::string_view name;  // the keyboard event's key value
  int scan_code;          // its DOS scan code; 0 for an ordinary key
  char character;         // the ordinary key's character
};

// The keys that have a name rather than a character.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0, dos_key::kEnter},    {"Escape", 0, dos_key::kEscape},
    {"Backspace", 0, '\b'},           {"Tab", 0, '\t'},
    {"ArrowUp", dos_key::kUp, 0},     {"ArrowDown", dos_key::kDown, 0},
    {"ArrowLeft", dos_key::kLeft, 0}, {"ArrowRight", dos_key::kRight, 0},
    {"Home", dos_key::kHome, 0},      {"End", dos_key::kEnd, 0},
    {"PageUp", dos_key::kPageUp, 0},  {"PageDown", dos_key::kPageDown, 0},
    {"Insert", dos_key::kInsert, 0},  {"Delete", dos_key::kDelete, 0},
    {"F11", dos_key::kF11, 0},        {"F12", dos_key::kF12, 0},
};

// "F1" to "F10": their scan codes follow one another.
int function_key_scan_code(std::string_view name) {
  int number = 0;
  if (name.size() < 2 || name[0] != 'F') return 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size()) return 0;
  return number >= 1 && number <= 10 ? dos_key::kF1 + number - 1 : 0;
}

std::string key_of_name(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != name) continue;
    return key.scan_code ? dos_key::extended(key.scan_code) : std::string(1, key.character);
  }
  if (const int scan_code = function_key_scan_code(name)) return dos_key::extended(scan_code);
  // One character: its CP437 byte, as a DOS keyboard layout gives it.
  if (name.empty()) return {};
  const Utf8Char c = first_utf8_char(name, true);
  if (c.length != name.size()) return {};
  if (c.kind == Utf8Char::Kind::kAscii || c.kind == Utf8Char::Kind::kMapped) {
    return std::string(1, static_cast<char>(c.byte));
  }
  return {};
}

// "ROW,COLUMN" inside the screen.
std::string key_of_tap(std::string_view cell) {
  dos_key::Cell tapped{};
  const char* end = cell.data() + cell.size();
  const auto row = std::from_chars(cell.data(), end, tapped.row);
  if (row.ec != std::errc() || row.ptr == end || *row.ptr != ',') return {};
  const auto column = std::from_chars(row.ptr + 1, end, tapped.column);
  if (column.ec != std::errc() || column.ptr != end) return {};
  if (tapped.row < 1 || tapped.row > ScreenModel::kRows || tapped.column < 1 ||
      tapped.column > ScreenModel::kColumns) {
    return {};
  }
  return dos_key::tap(tapped);
}

}  // namespace

std::string dos_key_of_page_event(std::string_view event) {
  if (event.empty()) return {};
  const std::string_view rest = event.substr(1);
  if (event[0] == 'K') return key_of_name(rest);
  if (event[0] == 'T') return key_of_tap(rest);
  if (event == "F") return dos_key::extended(kFileGivenScanCode);
  if (event == "C") return dos_key::extended(kCancelScanCode);
  return {};
}

}  // namespace front_end
