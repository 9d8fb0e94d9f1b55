// The folder checks on Windows: one file is one volume serial number and file
// index; the lock is a byte-range lock far beyond the file's end, so that
// reading the file is never blocked by it.
#include "front_end/core/folder_guard.h"

#include <windows.h>

#include <string>

#include "common/windows/unique_handle.h"
#include "front_end/windows/wide_text.h"

namespace front_end {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The locked byte: far beyond any file this installer meets.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

HANDLE open_existing(std::string_view name, DWORD access) {
  return ::CreateFileW(wide_from_cp437(name).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The file's volume serial number and index, or false when it cannot be opened.
bool identity_of(std::string_view name, BY_HANDLE_FILE_INFORMATION& info) {
  const common::UniqueHandle handle(open_existing(name, FILE_READ_ATTRIBUTES));
  return handle.valid() && ::GetFileInformationByHandle(handle.get(), &info) != 0;
}

}  // namespace

bool is_same_file(std::string_view first, std::string_view second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  if (!identity_of(first, a) || !identity_of(second, b)) return false;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool name_exists(std::string_view name) {
  // The attributes of a link are its own: a link that leads nowhere still has them.
  return ::GetFileAttributesW(wide_from_cp437(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

ExclusiveLock::ExclusiveLock(std::string_view name) {
  common::UniqueHandle handle(open_existing(name, GENERIC_READ));
  if (!handle.valid()) return;
  OVERLAPPED range{};
  range.OffsetHigh = kLockOffsetHigh;
  if (!::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &range)) {
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle.release());
}

ExclusiveLock::~ExclusiveLock() {
  if (handle_ == kNone) return;
  // Closing the handle releases its locks.
  const common::UniqueHandle closing(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace front_end
