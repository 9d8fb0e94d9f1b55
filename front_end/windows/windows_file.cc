#include "front_end/windows/windows_file.h"

#include <algorithm>
#include <string>

#include "front_end/core/failure.h"
#include "front_end/windows/wide_text.h"

namespace front_end {

namespace {

// ReadFile and WriteFile take 32-bit counts.
constexpr std::int64_t kLargestTransfer = 1 << 30;

[[noreturn]] void fail(const char* message) {
  throw PlatformFailure(message);
}

[[noreturn]] void fail_with_last_error() {
  fail(file_failure_message(::GetLastError()));
}

OVERLAPPED at_offset(std::int64_t offset) {
  OVERLAPPED overlapped{};
  overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  overlapped.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return overlapped;
}

// Errors after which a narrower access may still be granted (the running program, a file
// that another program holds, a read-only file).
bool refused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_WRITE_PROTECT;
}

}  // namespace

const char* file_failure_message(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return failure_message::kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return failure_message::kPermissionDenied;
    case ERROR_TOO_MANY_OPEN_FILES:
      return failure_message::kTooManyFiles;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return failure_message::kDiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return failure_message::kOutOfMemory;
    default:
      return failure_message::kPathFileAccessError;
  }
}

std::int64_t WindowsFile::size() {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle_.get(), &size)) fail_with_last_error();
  return size.QuadPart;
}

std::int64_t WindowsFile::read_at(std::int64_t offset, char* out, std::int64_t count) {
  OVERLAPPED overlapped = at_offset(offset);
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min(count, kLargestTransfer));
  if (!::ReadFile(handle_.get(), out, wanted, &got, &overlapped)) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    fail_with_last_error();
  }
  return got;
}

void WindowsFile::write_at(std::int64_t offset, const char* in, std::int64_t count) {
  while (count > 0) {
    OVERLAPPED overlapped = at_offset(offset);
    DWORD written = 0;
    const auto wanted = static_cast<DWORD>(std::min(count, kLargestTransfer));
    if (!::WriteFile(handle_.get(), in, wanted, &written, &overlapped)) fail_with_last_error();
    if (written == 0) fail(failure_message::kDiskFull);
    offset += written;
    in += written;
    count -= written;
  }
}

std::unique_ptr<RandomAccessFile> WindowsFileOpener::open(std::string_view name) {
  const std::wstring path = wide_from_cp437(name);
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  DWORD error = 0;
  for (DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_WRITE}, DWORD{GENERIC_READ}}) {
    const HANDLE handle = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return std::make_unique<WindowsFile>(handle);
    error = ::GetLastError();
    if (!refused(error)) break;
  }
  fail(file_failure_message(error));
}

}  // namespace front_end
