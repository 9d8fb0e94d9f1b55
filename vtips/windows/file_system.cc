#include "vtips/file_system.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/windows/wide_text.h"
#include "vtips/windows/error_number.h"

namespace vtips {

namespace {

// Closes a handle when it goes away.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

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

}  // namespace

FILE* open_file_stream(const char* filename, const char* mode) {
  const std::wstring name = common::wide_from_utf8(filename);
  const std::wstring wide_mode = common::wide_from_utf8(mode);
  // Every mode the tool uses holds "b": a text-mode stream would stop reading at 0x1A.
  FILE* const stream = _wfopen(name.c_str(), wide_mode.c_str());
  if (stream == nullptr) {
    const int error_number = errno;
    errno = is_folder(name) ? EISDIR : error_number;
  }
  return stream;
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
  if (file.get() == INVALID_HANDLE_VALUE) {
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
  if (named.get() == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION named_info{};
  BY_HANDLE_FILE_INFORMATION open_info{};
  return GetFileInformationByHandle(named.get(), &named_info) &&
         GetFileInformationByHandle(handle_of(stream), &open_info) &&
         named_info.dwVolumeSerialNumber == open_info.dwVolumeSerialNumber &&
         named_info.nFileIndexHigh == open_info.nFileIndexHigh &&
         named_info.nFileIndexLow == open_info.nFileIndexLow;
}

}  // namespace vtips
