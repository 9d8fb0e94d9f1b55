// Running a program on POSIX systems: fork, exec, and both output pipes drained.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/test_support.h"

namespace test_support {

namespace {

// Reads both pipes until both are closed, so that neither child stream can block.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  // A closed write end makes poll report a hangup even though only POLLIN is asked for; the read
  // that follows returns 0 and retires that slot.
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    // There is no timeout: poll blocks until a stream has data or hangs up. An interrupted poll is
    // retried, and any other poll error ends draining with what was read so far.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

ProcessResult run_program(const std::vector<std::string>& argv, const RunOptions& options,
                          const std::vector<int>& closed) {
  ProcessResult result;
  int out_pipe[2], err_pipe[2];
  // O_CLOEXEC keeps these ends out of the executed program; the dup2 copies onto 0, 1 and 2 do not
  // carry the flag, so only those survive exec.
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  // A pipe closed at its reading end before the child starts: every write to it fails.
  int gone_pipe[2] = {-1, -1};
  if (options.error_reader_gone) {
    if (pipe2(gone_pipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe failed";
      return result;
    }
    // With no reader left, the child's writes to standard error fail with EPIPE, or raise SIGPIPE
    // unless the child ignores it.
    close(gone_pipe[0]);
  }
  std::vector<char*> args;
  // The pointer array is built before fork, so the child does not allocate; execv does not write
  // through the pointers.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(out_pipe[1], 1);
    dup2(options.error_reader_gone ? gone_pipe[1] : err_pipe[1], 2);
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0)
      _exit(126);
    if (options.file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Closing after the dup2 calls means a listed stream 1 or 2 ends up truly closed rather than
    // redirected.
    for (const int fd : closed) close(fd);
    execv(args[0], args.data());
    // Exit status 127 means exec failed, and 126 means chdir failed.
    _exit(127);
  }
  // The parent's copies of the write ends must be closed first, or the pipes never reach end of
  // file and drain would wait forever.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (options.error_reader_gone) close(gone_pipe[1]);
  drain(out_pipe[0], err_pipe[0], result.out, result.err);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // When the child is killed by a signal, exit_status stays -1; after a normal exit, signal stays
  // 0.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace test_support
