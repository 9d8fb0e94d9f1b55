// The files given to the page (by its file button or a drop), kept under
// their names in the player's folder of the in-memory file system, where the
// installer finds them as it finds an image beside the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "front_end/core/player_folder.h"

namespace front_end {

/// What the page was given under a name.
enum class GivenKind {
  kFile,        ///< a file, with its bytes
  kFolder,      ///< a folder dropped on the page: no image
  kUnreadable,  ///< a file that the browser could not read: nothing is kept
  kTooLarge,    ///< a file too large to read in the page, left unread: nothing is kept
};

/// The player's folder of the page, which holds the file given last.
class GivenFiles {
 public:
  /// Works in the folder `path` (UTF-8), which is made when missing.
  explicit GivenFiles(std::string path);

  /// The folder's path.
  const std::string& path() const { return path_; }

  /// Keeps what was given under its name (the part after any slash or backslash; "rom" for a
  /// name that is empty, "." or ".."), in place of what was given before. A file's bytes are
  /// written whole, or nothing is kept under the name; false then.
  bool keep(std::string_view utf8_name, GivenKind kind, const char* bytes, std::size_t size);

  /// The image that the player gave last, by its name in the folder; none before the first.
  const GivenImage& given() const { return given_; }

 private:
  std::string path_;
  GivenImage given_;
};

}  // namespace front_end
