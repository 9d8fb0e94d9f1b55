// The player's folder in the page: a folder of the in-memory file system
// that holds the image the player gave the page, under its own name, so that
// the installer finds it there as it finds an image beside the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace front_end {

/// The folder where the files given to the page are kept.
class PlayerFolder {
 public:
  /// Works in `path` (UTF-8), which is made when missing.
  explicit PlayerFolder(std::string path);

  /// The folder's path.
  const std::string& path() const { return path_; }

  /// Keeps a file given to the page under its name (the part after any slash), spelt in CP437 as
  /// far as CP437 can ("?" for what it cannot), in place of the file given before. Returns the
  /// name it is kept under (CP437), or "" when it could not be written; the file given before
  /// is then gone too.
  std::string keep(std::string_view utf8_name, const char* bytes, std::size_t size);

  /// The CP437 name of the file given last and kept, or "".
  const std::string& given() const { return given_; }

 private:
  std::string path_;
  std::string given_;
};

}  // namespace front_end
