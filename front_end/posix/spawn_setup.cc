/*
 * Builds one posix_spawn's file actions and attributes: every catchable signal goes back to its
 * default action, nothing is blocked, and any caller flags are added.
 */
#include "front_end/posix/spawn_setup.h"

#include <signal.h>

namespace front_end {

SpawnSetup::SpawnSetup(short more_flags) {
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  // SIGKILL and SIGSTOP cannot be caught or ignored, so they stay out of the default set.
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigset_t no_mask;
  sigemptyset(&no_mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_mask);
  posix_spawnattr_setflags(
      &attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | more_flags));
}

SpawnSetup::~SpawnSetup() {
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
}

}  // namespace front_end
