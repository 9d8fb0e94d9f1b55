// The files given to the page (by its file button or a drop, one or several
// at a time): the browser keeps them, and the program reads what it needs of
// them through the browser, a slice at a time (File.slice), so that a file of
// any size costs no memory until it is read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "front_end/core/file_access.h"
#include "front_end/core/player_folder.h"

namespace front_end {

/// What the page was given under a name.
enum class GivenKind {
  kFile,    ///< a file
  kFolder,  ///< a folder dropped on the page: no image
};

/// Where the bytes of the files given come from: the browser's File objects.
class GivenFileSource {
 public:
  /// Forgets the source.
  virtual ~GivenFileSource() = default;

  /// Reads up to `count` bytes of the set's file number `index` (as the script gave them, from 0)
  /// at `offset` into `out`; how many came, 0 at the end or when the browser cannot read it (the
  /// file changed or went on the player's disk).
  virtual std::int64_t read(int index, std::int64_t offset, char* out, std::int64_t count) = 0;
};

/// The set of files given last, by their names. Each read from the browser takes a while, whatever
/// its size: a file is read a window of up to kWindow bytes at a time, and the last window stays
/// until forget_reads, so that an image read for its search, then for its copy, comes once.
class GivenFiles {
 public:
  /// The most bytes that one read from the browser brings.
  static constexpr std::int64_t kWindow = 4 * 1024 * 1024;

  /// The bytes read last from the browser.
  struct ReadWindow {
    int index = -1;           ///< the set's file they come from; -1: none
    std::int64_t start = 0;   ///< where they start in it
    std::vector<char> bytes;  ///< the bytes
    /// True when the window holds `count` bytes of file `file` from `offset`.
    bool holds(int file, std::int64_t offset, std::int64_t count) const;
  };

  /// Forgets the set given before: the files given from now on make a new set.
  void start_set();

  /// Adds the set's next thing given (number `index` for the source), under its name: the part
  /// after any slash or backslash, "rom" for a name that is empty, "." or "..". The same name
  /// again in a set stands for the last one given.
  void add(std::string_view utf8_name, GivenKind kind, std::int64_t size, int index);

  /// The names of the set, in byte order, folders too. Empty before anything is given.
  std::vector<std::string> names() const;

  /// The set's files, in name order, with their sizes.
  std::vector<FolderEntry> regular_files() const;

  /// What bears the name in the set: a regular file, a folder, or nothing.
  NameKind kind_of(std::string_view name) const;

  /// The file of that name, read through `source`; nullptr when the set has no such file. It must
  /// not outlive the set.
  std::unique_ptr<RandomAccessFile> open(std::string_view name, GivenFileSource& source);

  /// Lets the bytes read go: the program waits for the player, its reads are over.
  void forget_reads();

 private:
  struct Given {
    std::string name;
    GivenKind kind;
    std::int64_t size;
    int index;
  };
  /// The thing given under the name, if any.
  const Given* find(std::string_view name) const;

  std::vector<Given> set_;  // in name order
  ReadWindow window_;
};

}  // namespace front_end
