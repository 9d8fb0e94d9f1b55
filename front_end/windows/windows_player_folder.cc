#include "front_end/windows/windows_player_folder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/windows/unique_handle.h"
#include "front_end/core/failure.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/core/native_system.h"
#include "front_end/windows/wide_text.h"
#include "front_end/windows/windows_file.h"
#include "front_end/windows/work_removal.h"

namespace front_end {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void fail_with(DWORD error) {
  throw PlatformFailure(file_failure_message(error));
}

// Opens what a path leads to, links followed, folders too, to look at it only.
common::UniqueHandle open_to_look_at(const std::wstring& path) {
  return common::UniqueHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The names of a folder's entries that match a pattern ("*" for all), "." and ".." left out.
std::vector<WIN32_FIND_DATAW> entries(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<WIN32_FIND_DATAW> found;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW((folder + L"\\" + pattern).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") found.push_back(entry);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return found;
}

// The path that the system gives for a folder ("\\?\C:\..."), through any link on the way, so that
// what is in it can be told from what a link inside leads to; `path` itself when it cannot.
std::wstring final_folder_path(const std::wstring& path) {
  const common::UniqueHandle folder = open_to_look_at(path);
  const DWORD length =
      folder.valid() ? ::GetFinalPathNameByHandleW(folder.get(), nullptr, 0, VOLUME_NAME_DOS) : 0;
  if (length == 0) return path;
  std::wstring final(length, L'\0');
  final.resize(::GetFinalPathNameByHandleW(folder.get(), final.data(), length, VOLUME_NAME_DOS));
  return final.empty() ? path : final;
}

// The one unit of a named semaphore, taken; the lock goes when it is given back, or when the
// last handle of the semaphore closes with a process that was killed.
class SemaphoreLock : public FolderLock {
 public:
  explicit SemaphoreLock(common::UniqueHandle semaphore) : semaphore_(std::move(semaphore)) {}
  ~SemaphoreLock() override { ::ReleaseSemaphore(semaphore_.get(), 1, nullptr); }

 private:
  common::UniqueHandle semaphore_;
};

// A run's private folder. Everything made in it is on the interrupt's list as long as it is
// there; the folder goes with the object, and with it only the files that the run made, each
// removed when its name still leads to that very file.
class WindowsWorkFolder : public WorkFolder {
 public:
  /// `parent` is the player's folder's path ending with a backslash; `path` the new folder's.
  WindowsWorkFolder(std::wstring parent, std::wstring path)
      : parent_(std::move(parent)), path_(std::move(path)), final_(final_folder_path(path_)) {
    const common::UniqueHandle folder = open_to_look_at(path_);
    identity_ = folder.valid() ? identity_of(folder.get()) : FileIdentity{};
    on_interrupt_.push_back(std::make_unique<RemovedOnInterrupt>(utf8_from_wide(final_)));
  }
  ~WindowsWorkFolder() override {
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
      remove_entry_itself((final_ + L"\\" + made->name).c_str(), &made->identity);
    }
    remove_entry_itself(final_.c_str(), &identity_);
  }
  WindowsWorkFolder(const WindowsWorkFolder&) = delete;
  WindowsWorkFolder& operator=(const WindowsWorkFolder&) = delete;

  std::unique_ptr<RandomAccessFile> create_file(std::string_view name) override {
    const std::wstring wide_name = wide_from_utf8(name);
    on_interrupt_.push_back(
        std::make_unique<RemovedOnInterrupt>(utf8_from_wide(final_ + L"\\" + wide_name)));
    const HANDLE handle =
        ::CreateFileW(inside(name).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) fail_with(::GetLastError());
    made_.push_back({wide_name, identity_of(handle)});
    return std::make_unique<WindowsFile>(handle);
  }

  std::unique_ptr<RandomAccessFile> open_file(std::string_view name) override {
    const HANDLE handle = ::CreateFileW(inside(name).c_str(), GENERIC_READ, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) fail_with(::GetLastError());
    return std::make_unique<WindowsFile>(handle);
  }

  int run_inside(const std::function<int()>& command) override {
    std::wstring back(::GetCurrentDirectoryW(0, nullptr), L'\0');
    back.resize(::GetCurrentDirectoryW(static_cast<DWORD>(back.size()), back.data()));
    if (!::SetCurrentDirectoryW(path_.c_str())) fail_with(::GetLastError());
    struct ComeBack {
      const std::wstring& path;
      ~ComeBack() { ::SetCurrentDirectoryW(path.c_str()); }
    } come_back{back};
    return command();
  }

  bool move_up(std::string_view name, std::string_view target) override {
    const std::wstring from = inside(name);
    const std::wstring to = parent_ + wide_from_utf8(target);
    constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (::MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) fail_with(error);
    // An earlier result that the player made read-only is still the installer's to replace.
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return false;
    }
    ::SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (::MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
    ::SetFileAttributesW(to.c_str(), attributes);
    return false;
  }

  std::int64_t room() override {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(path_.c_str(), &available, nullptr, nullptr)) return -1;
    return static_cast<std::int64_t>(available.QuadPart);
  }

 private:
  std::wstring inside(std::string_view name) const { return path_ + L"\\" + wide_from_utf8(name); }

  // A file that the run made in the folder, and what it is.
  struct Made {
    std::wstring name;
    FileIdentity identity;
  };

  std::wstring parent_;
  std::wstring path_;   // as the folder was made, for the calls that take it
  std::wstring final_;  // as the system gives it, for the removals that compare it
  FileIdentity identity_;
  std::vector<Made> made_;
  std::vector<std::unique_ptr<RemovedOnInterrupt>> on_interrupt_;
};

// A name for a work folder that no other run uses.
std::wstring unique_work_name(const WorkMark& mark, unsigned attempt) {
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
  const unsigned long long value =
      static_cast<unsigned long long>(counter.QuadPart) ^
      (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^ attempt;
  wchar_t hex[13];
  std::swprintf(hex, 13, L"%012llx", value & 0xFFFFFFFFFFFFull);
  return wide_from_utf8(mark.folder_prefix) + hex;
}

// True when the folder holds the mark that the program writes into its work folders.
bool is_marked(const std::wstring& folder, const WorkMark& mark) {
  const common::UniqueHandle file(
      ::CreateFileW((folder + L"\\" + wide_from_utf8(mark.file_name)).c_str(), GENERIC_READ,
                    kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return false;
  const std::string_view expected = mark.text;
  std::string content(expected.size() + 1, '\0');
  DWORD got = 0;
  return ::ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &got,
                    nullptr) &&
         got == expected.size() && std::string_view(content.data(), got) == expected;
}

}  // namespace

WindowsPlayerFolder::WindowsPlayerFolder(const std::string& path) {
  const std::wstring wide = wide_from_utf8(path);
  std::wstring full(::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(
      ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  path_ = full;
  prefix_ = path_.back() == L'\\' ? path_ : path_ + L"\\";
  const DWORD attributes = ::GetFileAttributesW(path_.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail_with(::GetLastError());
}

std::wstring WindowsPlayerFolder::full(std::string_view name) const {
  return prefix_ + wide_from_utf8(name);
}

std::vector<FolderEntry> WindowsPlayerFolder::regular_files() {
  std::vector<FolderEntry> files;
  for (const WIN32_FIND_DATAW& entry : entries(path_, L"*")) {
    if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
      continue;
    const std::string name = utf8_from_wide(entry.cFileName);
    std::int64_t length =
        (static_cast<std::int64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // A link: the file it leads to, if any.
      if (kind_of(name) != NameKind::kRegularFile) continue;
      const std::unique_ptr<RandomAccessFile> file = open_for_reading(name);
      if (!file) continue;
      length = file->size();
    }
    files.push_back({name, length});
  }
  std::sort(files.begin(), files.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return files;
}

NameKind WindowsPlayerFolder::kind_of(std::string_view name) {
  if (name.empty()) return NameKind::kNothing;
  const std::wstring path = full(name);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  const DWORD attributes_error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : 0;
  const common::UniqueHandle handle = open_to_look_at(path);
  if (!handle.valid()) {
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return NameKind::kDanglingLink;
    }
    const DWORD error = attributes_error != 0 ? attributes_error : ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_INVALID_NAME
               ? NameKind::kNothing
               : NameKind::kUnreachable;
  }
  // CON, NUL, COM1 and their like are devices whatever follows their name.
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) return NameKind::kSpecialFile;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle.get(), &info)) return NameKind::kUnreachable;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? NameKind::kFolder
                                                                 : NameKind::kRegularFile;
}

std::unique_ptr<RandomAccessFile> WindowsPlayerFolder::open_for_reading(std::string_view name) {
  // Links followed; a folder opens too (backup semantics) so that it is told from an error.
  const HANDLE handle =
      ::CreateFileW(full(name).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME) {
      return nullptr;
    }
    fail_with(error);
  }
  auto file = std::make_unique<WindowsFile>(handle);
  // Only a regular file of a disk: not a device (CON, NUL, COM1...), not a folder.
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return nullptr;
  }
  return file;
}

bool WindowsPlayerFolder::same_file(std::string_view first, std::string_view second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  const common::UniqueHandle one = open_to_look_at(full(first));
  const common::UniqueHandle two = open_to_look_at(full(second));
  return one.valid() && two.valid() && ::GetFileInformationByHandle(one.get(), &a) &&
         ::GetFileInformationByHandle(two.get(), &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

std::unique_ptr<FolderLock> WindowsPlayerFolder::lock() {
  // A folder cannot take a byte-range lock: a semaphore of one unit, named after the folder's
  // identity, stands for it whatever path leads to the folder, and needs no write access. Unlike
  // a mutex it belongs to no thread, so that it is exclusive within a process too.
  BY_HANDLE_FILE_INFORMATION info{};
  const common::UniqueHandle folder = open_to_look_at(path_);
  if (!folder.valid() || !::GetFileInformationByHandle(folder.get(), &info)) {
    fail_with(::GetLastError());
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\zozez-installation-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
                info.nFileIndexHigh, info.nFileIndexLow);
  common::UniqueHandle semaphore(::CreateSemaphoreW(nullptr, 1, 1, name));
  if (!semaphore.valid()) fail_with(::GetLastError());
  if (::WaitForSingleObject(semaphore.get(), 0) != WAIT_OBJECT_0) return nullptr;
  return std::make_unique<SemaphoreLock>(std::move(semaphore));
}

void WindowsPlayerFolder::remove_abandoned_work(const WorkMark& mark,
                                                const std::vector<std::string>& made_names) {
  const std::wstring pattern = wide_from_utf8(mark.folder_prefix) + L"*";
  for (const WIN32_FIND_DATAW& entry : entries(path_, pattern.c_str())) {
    constexpr DWORD kFolderOnly = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((entry.dwFileAttributes & kFolderOnly) != FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::wstring folder = final_folder_path(prefix_ + entry.cFileName);
    if (!is_marked(folder, mark)) continue;
    // Only the names that a run makes, each only when it is the file itself: anything else in it
    // is not the installer's, and a link's target least of all.
    for (const std::string& made : made_names) {
      remove_entry_itself((folder + L"\\" + wide_from_utf8(made)).c_str());
    }
    remove_entry_itself((folder + L"\\" + wide_from_utf8(mark.file_name)).c_str());
    remove_entry_itself(folder.c_str());
  }
}

std::unique_ptr<WorkFolder> WindowsPlayerFolder::make_work_folder(const WorkMark& mark) {
  std::wstring path;
  for (unsigned attempt = 0;; ++attempt) {
    path = prefix_ + unique_work_name(mark, attempt);
    if (::CreateDirectoryW(path.c_str(), nullptr)) break;
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) fail_with(error);
    if (attempt == 10) throw PlatformFailure(failure_message::kFileAlreadyExists);
  }
  auto work = std::make_unique<WindowsWorkFolder>(prefix_, path);
  work->create_file(mark.file_name)
      ->write_at(0, mark.text.data(), static_cast<std::int64_t>(mark.text.size()));
  return work;
}

}  // namespace front_end
