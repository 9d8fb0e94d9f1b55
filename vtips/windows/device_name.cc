#include "vtips/windows/device_name.h"

#include <cwctype>

namespace vtips {

namespace {

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

bool is_reserved_stem(std::wstring_view stem) {
  for (const std::wstring_view reserved : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (equal_ignoring_case(stem, reserved)) return true;
  }
  if (stem.size() == 4 && stem[3] >= L'1' && stem[3] <= L'9') {
    return equal_ignoring_case(stem.substr(0, 3), L"COM") ||
           equal_ignoring_case(stem.substr(0, 3), L"LPT");
  }
  return false;
}

// "\\.\X:" and what follows is a path on a drive; anything else in that
// namespace is a device (a serial port, a pipe, a disk as a whole).
bool is_device_namespace(std::wstring_view name) {
  if (name.size() < 4 || !is_separator(name[0]) || !is_separator(name[1]) || name[2] != L'.' ||
      !is_separator(name[3])) {
    return false;
  }
  const std::wstring_view rest = name.substr(4);
  return !(rest.size() >= 3 && rest[1] == L':' && is_separator(rest[2]));
}

}  // namespace

bool is_device_name(std::wstring_view name) {
  if (is_device_namespace(name)) return true;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (is_separator(name[i])) start = i + 1;
  }
  std::wstring_view last = name.substr(start);
  if (start == 0 && last.size() >= 2 && last[1] == L':') last.remove_prefix(2);  // a drive letter
  // The device's name stops at the first dot or colon ("CON.txt", "COM1:"),
  // and blanks before that are dropped ("NUL .txt").
  std::wstring_view stem = last.substr(0, last.find_first_of(L".:"));
  while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
  return is_reserved_stem(stem);
}

}  // namespace vtips
