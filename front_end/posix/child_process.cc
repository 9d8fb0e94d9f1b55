#include "front_end/posix/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "front_end/posix/spawn_setup.h"
#include "front_end/posix/unique_fd.h"

extern char** environ;

namespace front_end {

namespace {

constexpr int kExitCheckMs = 50;  // how often to look for the child's end without a pidfd
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kMostAfterExit = 1 << 20;  // what may still be drained once the child ended

// A descriptor that becomes readable when the child ends, or none on older kernels. It lets the
// wait end with the child even when a program that it started (a browser) keeps the pipe open.
UniqueFd open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#else
  (void)pid;
  return UniqueFd();
#endif
}

// Reads what the pipe holds now; returns false at its end.
bool relay_available(int fd, const OutputRelay& relay, std::size_t limit) {
  char buffer[kChunk];
  std::size_t total = 0;
  while (total < limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      relay(std::string_view(buffer, static_cast<std::size_t>(got)));
      total += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && errno == EAGAIN;
  }
  return true;
}

void reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int run_relayed(const ChildProgram& program, const OutputRelay& relay) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return errno;
  UniqueFd read_end(pipe_fds[0]);
  UniqueFd write_end(pipe_fds[1]);

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  if (program.output_to_null) {
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&setup.actions, write_end.get(), 1);
  }
  posix_spawn_file_actions_adddup2(&setup.actions, write_end.get(), 2);

  std::vector<char*> argv;
  for (const std::string& argument : program.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.path.c_str(), &setup.actions, &setup.attributes,
                                    argv.data(), environ);
  write_end.reset();
  if (spawned != 0) return spawned;

  ::fcntl(read_end.get(), F_SETFL, O_NONBLOCK);
  const UniqueFd pidfd = open_pidfd(pid);
  bool reaped = false;
  for (;;) {
    pollfd fds[2] = {{read_end.get(), POLLIN, 0}, {pidfd.get(), POLLIN, 0}};
    const int ready = ::poll(fds, pidfd.get() >= 0 ? 2 : 1, pidfd.get() >= 0 ? -1 : kExitCheckMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0 && !relay_available(read_end.get(), relay, kMostAfterExit)) break;
    bool ended = pidfd.get() >= 0 && fds[1].revents != 0;
    if (pidfd.get() < 0 && ready == 0) {
      int status = 0;
      ended = reaped = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (ended) {
      // The child is gone; what it wrote is in the pipe. Programs that it left running may
      // still hold the pipe, so take what is there and stop.
      relay_available(read_end.get(), relay, kMostAfterExit);
      break;
    }
  }
  if (!reaped) reap(pid);
  return 0;
}

}  // namespace front_end
