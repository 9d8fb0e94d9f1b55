// What the patch action asks of the system about files of the current folder
// before it deletes or writes anything. Each system's layer implements it
// (posix/folder_guard.cc, windows/folder_guard.cc).
#pragma once

#include <cstdint>
#include <string_view>

namespace front_end {

/// True when both names (CP437, current folder) lead to one existing file, through any link:
/// the same device and inode, or on Windows the same volume serial number and file index.
bool is_same_file(std::string_view first, std::string_view second);

/// True when anything bears the name (CP437, current folder), without following a link: a
/// file, a folder, or a link, even one that leads nowhere.
bool name_exists(std::string_view name);

/// An exclusive lock that one installer holds from its first check to its last delete, so that
/// a second installer in the same folder touches nothing meanwhile. Released when destroyed.
class ExclusiveLock {
 public:
  /// Tries to lock the named file (CP437, current folder, opened without creating it);
  /// held() tells whether it worked.
  explicit ExclusiveLock(std::string_view name);
  /// Releases the lock.
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  /// True while this process holds the lock.
  bool held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor, or a HANDLE on Windows
};

}  // namespace front_end
