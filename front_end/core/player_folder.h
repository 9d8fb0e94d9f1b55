// The player's folder as the patch action works in it: where it looks for the
// image, whose installer lock it takes, and where it makes the private work
// folder of a run, from which only the checked result moves up. Names are
// spelt as the system spells them: bytes on POSIX, UTF-8 on Windows (wide
// calls underneath), so that any name can be found, opened and shown. Each
// system's layer implements these interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "front_end/core/file_access.h"

namespace front_end {

/// What bears a name of the folder, the last link followed.
enum class NameKind {
  kNothing,       ///< no such name
  kRegularFile,   ///< a regular file, or a link that leads to one
  kFolder,        ///< a folder, or a link that leads to one
  kDanglingLink,  ///< a link that leads nowhere
  kSpecialFile,   ///< a FIFO, a device or a socket: nothing an image is read from
  kUnreachable,   ///< something the system refuses to look at (no permission)
};

/// A regular file of the folder.
struct FolderEntry {
  std::string name;     ///< its name as the system spells it
  std::int64_t length;  ///< its length in bytes
};

/// The image that the player named, if any: the program's first argument, a file dropped on it,
/// or a file that the page was given.
struct GivenImage {
  std::string name;             ///< its name in the player's folder, as the system spells it
  std::string as_given;         ///< the path as the player gave it, for the lines that name it
  bool folder_missing = false;  ///< the path's folder does not exist or cannot be entered
  bool with_others = false;     ///< other files were given with it: they are tried after it, as
                                ///< the files of a folder are
  bool declined = false;        ///< nothing given: the player was asked for an image, and gave none
  /// True when the player named an image.
  bool given() const { return !as_given.empty(); }
};

/// How a program's work folders are known: their names begin alike, and a mark file inside says,
/// to the next run and to whoever finds one, what the folder is. The program that works in the
/// folder gives it; names are spelt as the system spells them.
struct WorkMark {
  std::string folder_prefix;  ///< The start of every work folder's name.
  std::string file_name;      ///< The mark file in a work folder.
  std::string text;           ///< What the mark file holds, byte for byte.
};

/// The private folder of one run, inside the player's folder: the copy, the tool and the patch
/// are written there and nowhere else. It goes, with what the run made in it, when the object
/// goes, and also when a signal or a closed console ends the program meanwhile.
class WorkFolder {
 public:
  /// Removes the files made in it, then the folder.
  virtual ~WorkFolder() = default;

  /// Creates a new file in it (never an existing one, never through a link), for reading and
  /// writing. Throws PlatformFailure ("Disk full", "Permission denied"...).
  virtual std::unique_ptr<RandomAccessFile> create_file(std::string_view name) = 0;

  /// Opens a file of it for reading: what a program run in it left. Throws PlatformFailure.
  virtual std::unique_ptr<RandomAccessFile> open_file(std::string_view name) = 0;

  /// Runs `command` with this folder as the current folder, then comes back; its result.
  virtual int run_inside(const std::function<int()>& command) = 0;

  /// Moves the file `name` up into the player's folder as `target` in one step, replacing what
  /// bears that name there (never a folder, never writing through a link); false when it
  /// cannot, and both names are as they were. Throws PlatformFailure ("Disk full") when the
  /// disk has no room for the new name.
  virtual bool move_up(std::string_view name, std::string_view target) = 0;

  /// How many bytes can still be written on the folder's disk; -1 when the system does not say.
  virtual std::int64_t room() { return -1; }
};

/// The lock that one installer holds on the player's folder while it works there.
class FolderLock {
 public:
  /// Releases the lock.
  virtual ~FolderLock() = default;
};

/// The folder in which the player's image lies and the result is made.
class PlayerFolder {
 public:
  /// Forgets the folder.
  virtual ~PlayerFolder() = default;

  /// The regular files, links followed, sorted by name, with their lengths. Opens no file.
  virtual std::vector<FolderEntry> regular_files() = 0;

  /// What bears the name.
  virtual NameKind kind_of(std::string_view name) = 0;

  /// Opens a regular file for reading, never creating one; nullptr when the name bears no
  /// regular file (any more). Throws PlatformFailure when the system refuses.
  virtual std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) = 0;

  /// True when both names lead to one file (the same device and inode, or volume and index).
  virtual bool same_file(std::string_view first, std::string_view second) = 0;

  /// Takes the folder's installer lock; nullptr while another installer holds it.
  virtual std::unique_ptr<FolderLock> lock() = 0;

  /// Removes what interrupted runs left: work folders recognised by `mark`, with the mark and
  /// the files of `made_names` in them, nothing else. Call with the lock held.
  virtual void remove_abandoned_work(const WorkMark& mark,
                                     const std::vector<std::string>& made_names) = 0;

  /// Makes this run's work folder, with a unique name of `mark`'s and its mark file.
  /// Throws PlatformFailure when the folder cannot be written to, and "File already exists" when
  /// every name tried is taken.
  virtual std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) = 0;
};

}  // namespace front_end
