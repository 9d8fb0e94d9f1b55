// The files given to the page (by its file button or a drop, one or several
// at a time), kept under their names in the player's folder of the in-memory
// file system, where the installer finds them as it finds files beside the
// program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace front_end {

/// What the page was given under a name.
enum class GivenKind {
  kFile,        ///< a file, with its bytes
  kFolder,      ///< a folder dropped on the page: no image
  kUnreadable,  ///< a file that the browser could not read: nothing is kept
};

/// The player's folder of the page, which holds the set of files given last.
class GivenFiles {
 public:
  /// Works in the folder `path` (UTF-8), which is made when missing.
  explicit GivenFiles(std::string path);

  /// The folder's path.
  const std::string& path() const { return path_; }

  /// Removes the set given before: the files kept from now on make a new set.
  void start_set();

  /// Keeps what was given under its name (the part after any slash or backslash; "rom" for a
  /// name that is empty, "." or ".."), beside the rest of the set; the same name again replaces
  /// it. A file's bytes are written whole, or nothing is kept under the name; false then.
  bool keep(std::string_view utf8_name, GivenKind kind, const char* bytes, std::size_t size);

  /// The names of the set, in byte order, even those under which nothing could be kept: each is
  /// a name that the player gave. Empty before anything is given.
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::string path_;
  std::vector<std::string> names_;
};

}  // namespace front_end
