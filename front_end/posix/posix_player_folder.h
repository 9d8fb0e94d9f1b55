// The player's folder over POSIX: names as bytes, every call relative to the
// folder's descriptor, the installer lock as flock on the folder, the work
// folder made with mkdirat and its result moved up with renameat.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "front_end/core/player_folder.h"
#include "front_end/posix/unique_fd.h"

namespace front_end {

/// Fills `out` with `count` random bytes; false when it cannot.
using RandomBytes = bool (*)(unsigned char* out, std::size_t count);

/// The system's random bytes (getrandom), without waiting for them.
bool system_random_bytes(unsigned char* out, std::size_t count);

/// A folder of the system, by its descriptor.
class PosixPlayerFolder : public PlayerFolder {
 public:
  /// The folder at `path`; "." is the current folder. Work folders are named from `random`.
  /// Throws PlatformFailure when it cannot be opened.
  explicit PosixPlayerFolder(const std::string& path = ".",
                             RandomBytes random = system_random_bytes);

  std::vector<FolderEntry> regular_files() override;
  NameKind kind_of(std::string_view name) override;
  std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) override;
  bool same_file(std::string_view first, std::string_view second) override;
  std::unique_ptr<FolderLock> lock() override;
  void remove_abandoned_work(const WorkMark& mark,
                             const std::vector<std::string>& made_names) override;
  std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) override;

 private:
  std::string path_;  // absolute, for the interrupt's list
  UniqueFd fd_;
  RandomBytes random_;
};

}  // namespace front_end
