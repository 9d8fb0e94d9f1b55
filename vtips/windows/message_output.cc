#include "vtips/message_output.h"

#include <windows.h>

#include <string_view>

#include "common/windows/wide_text.h"

namespace vtips {

void write_standard_error(const char* text, size_t count) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD console_mode = 0;
  if (GetConsoleMode(error, &console_mode)) {
    // A console shows UTF-16 whatever its code page; bytes would be read in that code page.
    const std::wstring wide = common::wide_from_utf8(std::string_view(text, count));
    DWORD written = 0;
    WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // A file or a pipe receives the UTF-8 bytes as they are, with no CR added.
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(error, text, static_cast<DWORD>(count), &written, nullptr) || written == 0) {
      return;
    }
    text += written;
    count -= written;
  }
}

long long monotonic_time_ns() {
  return static_cast<long long>(GetTickCount64()) * 1'000'000;
}

}  // namespace vtips
