// The current folder's files over POSIX: readdir and stat, unlink, rename.
#include "front_end/core/folder_files.h"

#include <dirent.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "front_end/core/cp437.h"
#include "front_end/core/interrupt_cleanup.h"

namespace front_end {

namespace {

// Closes the listing when it goes.
struct FolderListing {
  DIR* dir = ::opendir(".");
  ~FolderListing() {
    if (dir != nullptr) ::closedir(dir);
  }
};

}  // namespace

std::vector<FolderFile> regular_files_of_current_folder() {
  std::vector<FolderFile> files;
  FolderListing listing;
  if (listing.dir == nullptr) return files;
  while (const dirent* entry = ::readdir(listing.dir)) {
    const std::string name = entry->d_name;
    const std::string cp437 = cp437_from_utf8(name);
    // A name that does not come back the same could not be opened by its CP437 spelling.
    if (utf8_from_cp437(cp437) != name) continue;
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    files.push_back({cp437, status.st_size});
  }
  std::sort(files.begin(), files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  return files;
}

bool remove_file(std::string_view name) {
  const std::string path = utf8_from_cp437(name);
  struct stat status {};
  if (path.empty() || ::lstat(path.c_str(), &status) != 0) return true;
  if (S_ISDIR(status.st_mode)) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool replace_file(std::string_view from, std::string_view to) {
  const std::string from_path = utf8_from_cp437(from);
  const std::string to_path = utf8_from_cp437(to);
  return !from_path.empty() && !to_path.empty() &&
         ::rename(from_path.c_str(), to_path.c_str()) == 0;
}

void remove_file_now(const char* name) noexcept {
  // The names on the interrupt list are the installer's own, in ASCII: CP437 and UTF-8 agree.
  ::unlink(name);
}

}  // namespace front_end
