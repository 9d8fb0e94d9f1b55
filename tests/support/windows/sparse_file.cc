// Files of any length without writing their bytes, on Windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include "tests/support/test_support.h"

namespace test_support {

void set_file_length(const std::string& path, off_t size) {
  const HANDLE file = CreateFileW(utf8_path(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot open " << path;
    return;
  }
  // Where the file system cannot hold sparse files the extension is written out.
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER length{};
  length.QuadPart = size;
  if (!SetFilePointerEx(file, length, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    ADD_FAILURE() << "cannot set the length of " << path;
  }
  CloseHandle(file);
}

off_t allocated_bytes(const std::string& path) {
  DWORD high = 0;
  const DWORD low = GetCompressedFileSizeW(utf8_path(path).c_str(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    ADD_FAILURE() << "cannot measure " << path;
  }
  return static_cast<off_t>((static_cast<unsigned long long>(high) << 32) | low);
}

}  // namespace test_support
