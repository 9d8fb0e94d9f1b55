#include "front_end/posix/detached_start.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "front_end/posix/spawn_setup.h"

extern char** environ;

namespace front_end {

int start_detached(const std::string& path, const std::vector<std::string>& arguments) {
  SpawnSetup setup(POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // An intermediate child starts the program and ends at once, so that the program is orphaned
  // and its end is reaped by the system. Every signal is blocked around the fork, and so in the
  // intermediate for its short life: the front end's handlers, which give the terminal back, must
  // not run in that copy of the front end.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &previous);
  const pid_t intermediate = ::fork();
  if (intermediate == 0) {
    pid_t program = 0;
    ::_exit(::posix_spawn(&program, path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                          environ));
  }
  const int fork_error = intermediate < 0 ? errno : 0;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (intermediate < 0) return fork_error;

  // posix_spawn's own error is the intermediate's exit status.
  int status = 0;
  while (::waitpid(intermediate, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : ECANCELED;
}

}  // namespace front_end
