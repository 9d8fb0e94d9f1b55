#include "vtips/windows/device_name.h"

#include "common/text/device_name.h"

namespace vtips {

namespace {

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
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
  return common::is_device_file_name(last);
}

}  // namespace vtips
