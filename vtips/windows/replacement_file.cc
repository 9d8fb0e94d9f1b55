#include "vtips/replacement_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/windows/wide_text.h"
#include "vtips/windows/device_name.h"
#include "vtips/windows/error_number.h"
#include "vtips/windows/temporary_name.h"

namespace vtips {

Replacement create_replacement(const char* filename) {
  Replacement replacement;
  replacement.final_name = filename;
  const std::wstring name = common::wide_from_utf8(filename);
  if (is_device_name(name)) {
    errno = EINVAL;
    return replacement;
  }
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      errno = EISDIR;
      return replacement;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      errno = EACCES;
      return replacement;
    }
  }
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring temporary = name + unique_suffix(L".", attempt);
    const int fd =
        _wopen(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      if (errno == EEXIST && attempt < kMostAttempts) continue;
      return replacement;
    }
    replacement.stream = _fdopen(fd, "wb");
    if (replacement.stream == nullptr) {
      const int error_number = errno;
      _close(fd);
      _wremove(temporary.c_str());
      errno = error_number;
      return replacement;
    }
    replacement.temporary_name = common::utf8_from_wide(temporary);
    return replacement;
  }
}

int rename_over(const std::string& temporary_name, const std::string& final_name) {
  if (!MoveFileExW(common::wide_from_utf8(temporary_name).c_str(),
                   common::wide_from_utf8(final_name).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return error_number_from_windows(GetLastError());
  }
  return 0;
}

void remove_file(const std::string& name) {
  DeleteFileW(common::wide_from_utf8(name).c_str());
}

// A console's Ctrl-C handler runs in a thread of its own while the file is
// still open, and a file open without delete sharing cannot be removed: the
// temporary file of an interrupted creation stays, beside an intact earlier patch.
void remove_on_signal(const std::string&) {}

void keep_on_signal() {}

}  // namespace vtips
