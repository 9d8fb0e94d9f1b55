#include "front_end/posix/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "front_end/core/failure.h"
#include "front_end/core/screen_model.h"

namespace front_end {

namespace {

// What the signal handlers need to put the terminal back; set while a session lives.
termios saved_mode;
termios raw_mode;
volatile sig_atomic_t session_active = 0;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t wake_fd = -1;
std::terminate_handler previous_terminate = nullptr;

// Default colours and a visible cursor; the cursor stays below the last line printed.
constexpr char kRestoreOutput[] = "\x1b[0m\x1b[?25h";
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, -1);
      continue;
    }
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe; safe to call twice.
void restore_terminal() {
  if (!raw_mode_on) return;
  raw_mode_on = 0;
  write_all(STDOUT_FILENO, kRestoreOutput, sizeof kRestoreOutput - 1);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
}

void wake_for_repaint() {
  if (wake_fd >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t ignored = ::write(wake_fd, &byte, 1);
  }
}

// Async-signal-safe: raw mode again after a stop, and everything painted again.
void reenter_raw_mode() {
  if (!session_active || raw_mode_on) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode);
  raw_mode_on = 1;
  wake_for_repaint();
}

void handle(int signal, void (*handler)(int));

// Ctrl-Z is an ordinary key here, but a SIGTSTP sent from outside stops the program: the shell
// gets its terminal back as it was, and raw mode returns when the program continues.
void on_stop(int) {
  const int saved_errno = errno;
  restore_terminal();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
  handle(SIGTSTP, on_stop);
  reenter_raw_mode();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  reenter_raw_mode();
  errno = saved_errno;
}

void on_fatal_signal(int signal) {
  restore_terminal();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void on_resize(int) {
  const int saved_errno = errno;
  wake_for_repaint();
  errno = saved_errno;
}

void on_terminate() {
  restore_terminal();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

std::string terminal_problem() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    return "L'entrée et la sortie standard doivent être un terminal.";
  }
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    return "La taille du terminal est inconnue.";
  }
  if (size.ws_col < ScreenModel::kColumns || size.ws_row < ScreenModel::kRows) {
    return "Le terminal doit avoir au moins 80 colonnes et 25 lignes (il en a " +
           std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row) + ").";
  }
  return {};
}

std::string FdKeySource::read_available(int timeout_ms) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const int ready = ::poll(fds, wake_fd_ >= 0 ? 2 : 1, timeout_ms);
  if (ready <= 0) return {};  // timeout, or a signal cut the wait short
  if (wake_fd_ >= 0 && fds[1].revents != 0) {
    // One read: a wake descriptor that blocks must not hang the wait; bytes left over only
    // wake the next wait, which repaints once more.
    char drain[64];
    [[maybe_unused]] const ssize_t ignored = ::read(wake_fd_, drain, sizeof drain);
    woken_ = true;
  }
  if (fds[0].revents == 0) return {};
  char buffer[4096];
  ssize_t got;
  do {
    got = ::read(input_fd_, buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  if (got > 0) return std::string(buffer, static_cast<std::size_t>(got));
  if (got < 0 && errno == EAGAIN) return {};
  throw ProgramEnd{};  // the input has ended: the terminal is gone
}

bool FdKeySource::take_resize() {
  const bool woken = woken_;
  woken_ = false;
  return woken;
}

TerminalSession::WakePipe::WakePipe() {
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    read_end = UniqueFd(fds[0]);
    write_end = UniqueFd(fds[1]);
  }
}

TerminalSession::TerminalSession() : key_bytes_(STDIN_FILENO, wake_.read_end.get()) {
  ::tcgetattr(STDIN_FILENO, &saved_mode);
  raw_mode = saved_mode;
  raw_mode.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw_mode.c_oflag &= ~OPOST;
  raw_mode.c_cflag |= CS8;
  raw_mode.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw_mode.c_cc[VMIN] = 0;
  raw_mode.c_cc[VTIME] = 0;
  wake_fd = wake_.write_end.get();
  for (int signal : kFatalSignals) handle(signal, on_fatal_signal);
  handle(SIGWINCH, on_resize);
  handle(SIGTSTP, on_stop);
  handle(SIGCONT, on_continue);
  previous_terminate = std::set_terminate(on_terminate);
  std::atexit(restore_terminal);
  session_active = 1;
  raw_mode_on = 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode);
}

TerminalSession::~TerminalSession() {
  session_active = 0;
  restore_terminal();
  for (int signal : kFatalSignals) ::signal(signal, SIG_DFL);
  for (int signal : {SIGWINCH, SIGTSTP, SIGCONT}) ::signal(signal, SIG_DFL);
  std::set_terminate(previous_terminate);
  wake_fd = -1;
}

void TerminalSession::write(std::string_view bytes) {
  write_all(STDOUT_FILENO, bytes.data(), bytes.size());
}

}  // namespace front_end
