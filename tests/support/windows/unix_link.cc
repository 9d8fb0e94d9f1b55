// Unix links from a Windows program, which only Wine can make: it names a Windows path's Unix
// file (wine_get_unix_file_name, its own export) and starts a Unix program as it starts a
// Windows one.
#include <windows.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace test_support {

bool make_unix_link(const std::string& target, const std::string& link) {
  using UnixFileName = char*(CDECL*)(const WCHAR*);
  const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_file_name == nullptr) return false;  // not under Wine
  char* unix_link = unix_file_name(std::filesystem::absolute(utf8_path(link)).wstring().c_str());
  if (unix_link == nullptr) return false;
  const std::string unix_path = unix_link;
  ::HeapFree(::GetProcessHeap(), 0, unix_link);
  // Wine hands a Unix program over to the system without waiting for its end: the link is there
  // when it can be seen.
  run_program({"Z:\\bin\\ln", "-s", target, unix_path});
  for (int wait = 0; wait < 200; ++wait) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(utf8_path(link), error))) {
      return true;
    }
    ::Sleep(50);
  }
  return false;
}

}  // namespace test_support
