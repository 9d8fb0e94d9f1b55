// What one posix_spawn call is given: the child's descriptors and its
// attributes, released with their owner.
#pragma once

#include <spawn.h>

namespace front_end {

/// The file actions and attributes of one posix_spawn. The child starts with the signal handling
/// of a fresh program, whatever the front end changed or ignores (SIGXFSZ among them), and with
/// no signal blocked.
class SpawnSetup {
 public:
  /// Sets up a fresh program's signals; `more_flags` adds posix_spawn flags (POSIX_SPAWN_SETSID).
  explicit SpawnSetup(short more_flags = 0);
  /// Releases the file actions and the attributes.
  ~SpawnSetup();
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions;  ///< What the child's descriptors become.
  posix_spawnattr_t attributes;        ///< Its signals, and whatever `more_flags` asked.
};

}  // namespace front_end
