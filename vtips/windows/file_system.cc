#include "vtips/file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "common/windows/unique_handle.h"
#include "common/windows/wide_text.h"
#include "vtips/windows/device_name.h"
#include "vtips/windows/error_number.h"
#include "vtips/windows/temporary_name.h"

namespace vtips {

namespace {

using common::UniqueHandle;

// The system's handle behind a stream; reads and writes go to it directly,
// at explicit 64-bit offsets.
HANDLE handle_of(FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool is_folder(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

OVERLAPPED at_offset(off_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFF);
  position.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
  return position;
}

// One call moves at most this much, well inside a DWORD.
constexpr size_t kMaxTransfer = size_t{1} << 30;

int fail_with_last_error() {
  errno = error_number_from_windows(GetLastError());
  return -1;
}

// The identity of an open file: its volume's serial number and its index there.
bool file_identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileInformationByHandle(handle, &info) != 0;
}

bool same_identity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

FILE* open_file_stream(const char* filename, const char* mode, FileKinds accepted) {
  const std::wstring name = common::wide_from_utf8(filename);
  // A device is refused before it is opened: a serial port may keep the open
  // or the first read waiting for ever.
  if (is_device_name(name)) {
    errno = EINVAL;
    return nullptr;
  }
  const std::wstring wide_mode = common::wide_from_utf8(mode);
  // Every mode the tool uses holds "b": a text-mode stream would stop reading at 0x1A.
  FILE* const stream = _wfopen(name.c_str(), wide_mode.c_str());
  if (stream == nullptr) {
    const int error_number = errno;
    errno = is_folder(name) ? EISDIR : error_number;
    return nullptr;
  }
  if (std::strcmp(mode, "wb") != 0) {
    const DWORD type = GetFileType(handle_of(stream));
    if (type != FILE_TYPE_DISK &&
        !(accepted == FileKinds::kRegularOrPipe && type == FILE_TYPE_PIPE)) {
      std::fclose(stream);
      errno = EINVAL;
      return nullptr;
    }
  }
  return stream;
}

bool is_regular_file(FILE* stream) {
  return GetFileType(handle_of(stream)) == FILE_TYPE_DISK;
}

FILE* open_spool_file() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    errno = ENOENT;
    return nullptr;
  }
  // Deleted by the system when its last handle closes, however the program ends.
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring name = std::wstring(folder) + unique_suffix(L"vtips-", attempt);
    UniqueHandle file(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                  nullptr));
    if (!file.valid()) {
      if (GetLastError() == ERROR_FILE_EXISTS && attempt < kMostAttempts) continue;
      fail_with_last_error();
      return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), 0);
    if (fd < 0) return nullptr;
    file.release();  // the descriptor owns it now
    FILE* const stream = _fdopen(fd, "w+b");
    if (stream == nullptr) _close(fd);
    return stream;
  }
}

int stream_file_size(FILE* stream, off_t* size) {
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(handle_of(stream), &length)) {
    return error_number_from_windows(GetLastError());
  }
  *size = static_cast<off_t>(length.QuadPart);
  return 0;
}

ptrdiff_t read_at(FILE* stream, void* buffer, size_t count, off_t offset) {
  OVERLAPPED position = at_offset(offset);
  DWORD read = 0;
  if (!ReadFile(handle_of(stream), buffer, static_cast<DWORD>(std::min(count, kMaxTransfer)), &read,
                &position)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return fail_with_last_error();
  }
  return static_cast<ptrdiff_t>(read);
}

ptrdiff_t write_at(FILE* stream, const void* buffer, size_t count, off_t offset) {
  OVERLAPPED position = at_offset(offset);
  DWORD written = 0;
  if (!WriteFile(handle_of(stream), buffer, static_cast<DWORD>(std::min(count, kMaxTransfer)),
                 &written, &position)) {
    return fail_with_last_error();
  }
  return static_cast<ptrdiff_t>(written);
}

int truncate(const char* filename, off_t size) {
  const UniqueHandle file(CreateFileW(common::wide_from_utf8(filename).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    return error_number_from_windows(GetLastError());
  }
  LARGE_INTEGER length{};
  length.QuadPart = size;
  if (!SetFilePointerEx(file.get(), length, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
    return error_number_from_windows(GetLastError());
  }
  return 0;
}

// st_ino is always 0 on Windows: a file is known by its volume's serial
// number and its index on that volume.
bool names_open_file(const char* filename, FILE* stream) {
  const UniqueHandle named(CreateFileW(common::wide_from_utf8(filename).c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr));
  if (!named.valid()) return false;
  BY_HANDLE_FILE_INFORMATION named_info{};
  BY_HANDLE_FILE_INFORMATION open_info{};
  return file_identity(named.get(), named_info) && file_identity(handle_of(stream), open_info) &&
         same_identity(named_info, open_info);
}

bool same_open_file(FILE* first, FILE* second) {
  BY_HANDLE_FILE_INFORMATION first_info{};
  BY_HANDLE_FILE_INFORMATION second_info{};
  return file_identity(handle_of(first), first_info) &&
         file_identity(handle_of(second), second_info) && same_identity(first_info, second_info);
}

}  // namespace vtips
