#include "front_end/windows/work_removal.h"

#include <cwchar>

#include "common/windows/unique_handle.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/core/native_system.h"

namespace front_end {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The longest path of the system, in characters: the buffers below live on the stack, so that
// removing allocates nothing.
constexpr std::size_t kLongestPath = 32768;

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// The path that the system gives for an open file or folder ("\\?\C:\..."), into `out`; its
// length, or 0 when it cannot be had whole.
std::size_t final_path(HANDLE handle, wchar_t* out) noexcept {
  const DWORD length = ::GetFinalPathNameByHandleW(handle, out, kLongestPath,
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  return length > 0 && length < kLongestPath ? length : 0;
}

bool same_text(const wchar_t* a, std::size_t a_length, const wchar_t* b, std::size_t b_length) {
  return ::CompareStringOrdinal(a, static_cast<int>(a_length), b, static_cast<int>(b_length),
                                TRUE) == CSTR_EQUAL;
}

// True when the open `entry` is what the folder `parent` holds under `name`: its own path is the
// folder's, then the name. Through a link the system gives the path of what the link leads to.
bool reached_by_its_own_name(HANDLE entry, const wchar_t* parent, const wchar_t* name) noexcept {
  const common::UniqueHandle folder(::CreateFileW(parent, FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                                  nullptr));
  if (!folder.valid()) return false;
  wchar_t own[kLongestPath];
  wchar_t folder_path[kLongestPath];
  const std::size_t own_length = final_path(entry, own);
  const std::size_t folder_length = final_path(folder.get(), folder_path);
  if (own_length == 0 || folder_length == 0 || own_length <= folder_length) return false;
  if (!same_text(own, folder_length, folder_path, folder_length)) return false;
  std::size_t at = folder_length;
  // A drive's root ends with its separator; any other folder is followed by one.
  if (!is_separator(folder_path[folder_length - 1])) {
    if (!is_separator(own[at])) return false;
    ++at;
  }
  return same_text(own + at, own_length - at, name, std::wcslen(name));
}

}  // namespace

FileIdentity identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return {};
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool remove_entry_itself(const wchar_t* path, const FileIdentity* made) noexcept {
  const std::size_t length = std::wcslen(path);
  std::size_t name_at = length;
  while (name_at > 0 && !is_separator(path[name_at - 1])) --name_at;
  if (name_at == 0 || name_at == length || length >= kLongestPath) return true;  // no entry named
  wchar_t parent[kLongestPath];
  std::size_t parent_length = name_at - 1;
  std::wmemcpy(parent, path, parent_length);
  // "C:" alone is the drive's current folder: its root is "C:\".
  if (parent_length == 0 || parent[parent_length - 1] == L':') parent[parent_length++] = L'\\';
  parent[parent_length] = L'\0';

  common::UniqueHandle entry(
      ::CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry.valid()) {
    // Anything else (in use as a current folder, being deleted) may go later.
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(entry.get(), &info)) return false;
  // A link, another file under the name, or the file that a link leads to: none is the
  // installer's to remove.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
  const FileIdentity identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  if (made != nullptr && !(identity == *made)) return true;
  if (!reached_by_its_own_name(entry.get(), parent, path + name_at)) return true;
  // Removed through this very handle: what it was checked to be is what goes.
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool marked = ::SetFileInformationByHandle(entry.get(), FileDispositionInfo, &disposition,
                                                   sizeof disposition);
  entry.reset();
  if (!marked) return false;  // a folder that is not empty yet
  // A file still open elsewhere goes when its last handle closes.
  const DWORD attributes = ::GetFileAttributesW(path);
  const DWORD error = ::GetLastError();
  return attributes == INVALID_FILE_ATTRIBUTES &&
         (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
}

bool remove_interrupted_work(DWORD budget_ms) noexcept {
  // Another try this often: the console's other programs end on the same event, and the
  // program's own thread closes what it has open as it goes on.
  constexpr DWORD kRetryMs = 20;
  const ULONGLONG start = ::GetTickCount64();
  while (!remove_on_interrupt(remove_path_now)) {
    if (::GetTickCount64() - start >= budget_ms) return false;
    ::Sleep(kRetryMs);
  }
  return true;
}

bool remove_path_now(const char* path) noexcept {
  wchar_t wide[4096 + 1];
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 4096 + 1);
  if (length <= 0) return true;  // no path that the list could hold
  return remove_entry_itself(wide);
}

}  // namespace front_end
