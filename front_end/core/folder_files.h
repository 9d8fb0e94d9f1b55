// The files of the current folder as the patch action meets them beyond its
// numbered files: the listing in which it looks for the player's image, and
// the removal and renaming of its own temporary files. Each system's layer
// implements it (posix/folder_files.cc, windows/folder_files.cc).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace front_end {

/// A regular file of the current folder.
struct FolderFile {
  std::string name;     ///< Its name in CP437.
  std::int64_t length;  ///< Its length in bytes.
};

/// The regular files of the current folder (through links), sorted by name, with the lengths
/// that the listing gives; names that CP437 cannot spell are left out. Opens no file.
std::vector<FolderFile> regular_files_of_current_folder();

/// Removes a file (CP437, current folder), never a folder; true when nothing bears the name
/// afterwards.
bool remove_file(std::string_view name);

/// Removes one file by its name in the system's own encoding, without allocating (unlink,
/// DeleteFileW): what the list of files removed on an interrupt is walked with.
void remove_file_now(const char* name) noexcept;

/// Gives the file `from` the name `to` in one step (CP437, current folder), replacing a file of
/// that name only if the step succeeds; false when it cannot, and both names are as they were.
bool replace_file(std::string_view from, std::string_view to);

}  // namespace front_end
