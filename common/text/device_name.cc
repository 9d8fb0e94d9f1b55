#include "common/text/device_name.h"

#include <string_view>

namespace common {

namespace {

// Letters compared in ASCII only: every reserved name is ASCII, and a letter that only some
// locale would fold into one must not make a device of a name.
template <class Char>
Char ascii_upper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <class Char>
bool equal_ignoring_case(std::basic_string_view<Char> name, std::string_view reserved) {
  if (name.size() != reserved.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (ascii_upper(name[i]) != static_cast<Char>(reserved[i])) return false;
  }
  return true;
}

template <class Char>
bool is_reserved_stem(std::basic_string_view<Char> stem) {
  for (const std::string_view reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (equal_ignoring_case(stem, reserved)) return true;
  }
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9') {
    return equal_ignoring_case(stem.substr(0, 3), "COM") ||
           equal_ignoring_case(stem.substr(0, 3), "LPT");
  }
  return false;
}

template <class Char>
bool is_device(std::basic_string_view<Char> name) {
  // The device's name stops at the first dot or colon, and blanks before that are dropped.
  std::size_t end = 0;
  while (end < name.size() && name[end] != '.' && name[end] != ':') ++end;
  while (end > 0 && name[end - 1] == ' ') --end;
  return is_reserved_stem(name.substr(0, end));
}

}  // namespace

bool is_device_file_name(std::string_view name) {
  return is_device(name);
}

bool is_device_file_name(std::wstring_view name) {
  return is_device(name);
}

}  // namespace common
