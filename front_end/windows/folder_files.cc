// The current folder's files on Windows: FindFirstFileW, DeleteFileW and
// MoveFileExW.
#include "front_end/core/folder_files.h"

#include <windows.h>

#include <algorithm>

#include "front_end/core/cp437.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/windows/wide_text.h"

namespace front_end {

namespace {

// Closes the search when it goes.
struct FolderSearch {
  WIN32_FIND_DATAW entry{};
  HANDLE handle = ::FindFirstFileW(L"*", &entry);
  ~FolderSearch() {
    if (handle != INVALID_HANDLE_VALUE) ::FindClose(handle);
  }
};

constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

}  // namespace

std::vector<FolderFile> regular_files_of_current_folder() {
  std::vector<FolderFile> files;
  FolderSearch search;
  if (search.handle == INVALID_HANDLE_VALUE) return files;
  do {
    const WIN32_FIND_DATAW& entry = search.entry;
    if ((entry.dwFileAttributes & kNotAFile) != 0) continue;
    const std::wstring name = entry.cFileName;
    const std::string cp437 = cp437_from_utf8(utf8_from_wide(name));
    // A name that does not come back the same could not be opened by its CP437 spelling.
    if (wide_from_cp437(cp437) != name) continue;
    const std::int64_t length =
        (static_cast<std::int64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    files.push_back({cp437, length});
  } while (::FindNextFileW(search.handle, &search.entry));
  std::sort(files.begin(), files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  return files;
}

bool remove_file(std::string_view name) {
  const std::wstring path = wide_from_cp437(name);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  return ::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool replace_file(std::string_view from, std::string_view to) {
  const std::wstring from_path = wide_from_cp437(from);
  const std::wstring to_path = wide_from_cp437(to);
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::MoveFileExW(from_path.c_str(), to_path.c_str(), kFlags)) return true;
  // An earlier result made read-only (a copy of a read-only image) is still ours to replace.
  const DWORD attributes = ::GetFileAttributesW(to_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  ::SetFileAttributesW(to_path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (::MoveFileExW(from_path.c_str(), to_path.c_str(), kFlags)) return true;
  ::SetFileAttributesW(to_path.c_str(), attributes);
  return false;
}

void remove_file_now(const char* name) noexcept {
  // The names on the interrupt list are the installer's own, in ASCII.
  ::DeleteFileA(name);
}

}  // namespace front_end
