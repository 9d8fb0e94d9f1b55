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
#include <vector>

#include "front_end/core/failure.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/core/native_system.h"

namespace front_end {

namespace {

// What the signal handlers need to put the terminal back; set while a session lives.
termios saved_mode;
termios raw_mode;
volatile sig_atomic_t session_active = 0;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t wake_fd = -1;
volatile sig_atomic_t size_changed = 0;
std::terminate_handler previous_terminate = nullptr;

// Default colours and a visible cursor; the cursor stays below the last line printed.
constexpr char kRestoreOutput[] = "\x1b[0m\x1b[?25h";

// Every signal whose default action ends the program; SIGKILL cannot be caught.
std::vector<int> fatal_signals() {
  std::vector<int> signals = {
      SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,  SIGUSR1,   SIGSEGV,
      SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS, SIGPROF, SIGVTALRM,
#ifdef SIGSTKFLT
      SIGSTKFLT,
#endif
#ifdef SIGPOLL
      SIGPOLL,
#endif
#ifdef SIGPWR
      SIGPWR,
#endif
  };
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
#endif
  return signals;
}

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

// Async-signal-safe: raw mode again after a stop, and everything painted again. The size is
// looked at again too: while stopped, the program got no SIGWINCH.
void reenter_raw_mode() {
  if (!session_active || raw_mode_on) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode);
  raw_mode_on = 1;
  size_changed = 1;
  wake_for_repaint();
}

// Installs the handler; `previous` (when given) receives the handling that it replaces.
void handle(int signal, void (*handler)(int), struct sigaction* previous = nullptr);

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

// The terminal comes back, then the signal ends the program as it would have: every signal is
// blocked in here, so the one raised again arrives, with its default action, once this returns.
void on_fatal_signal(int signal) {
  restore_terminal();
  remove_on_interrupt(remove_path_now);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void on_resize(int) {
  const int saved_errno = errno;
  size_changed = 1;
  wake_for_repaint();
  errno = saved_errno;
}

void on_terminate() {
  restore_terminal();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void handle(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, previous);
}

// Catches a signal that would end the program, unless it is ignored: then it ends nothing.
// Keeps the handling that it replaces in `previous`.
bool catch_fatal_signal(int signal, struct sigaction& previous) {
  if (::sigaction(signal, nullptr, &previous) != 0) return false;
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  sigfillset(&action.sa_mask);
  return ::sigaction(signal, &action, nullptr) == 0;
}

// The one line that refuses a terminal of this size.
std::string terminal_size_refusal(int columns, int rows) {
  return "Le terminal doit avoir au moins 80 colonnes et 25 lignes (il en a " +
         std::to_string(columns) + " x " + std::to_string(rows) + ").";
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
  if (holds_screen(size.ws_col, size.ws_row)) return {};
  return terminal_size_refusal(size.ws_col, size.ws_row);
}

std::string FdKeySource::read_available(int timeout_ms) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const int ready = ::poll(fds, wake_fd_ >= 0 ? 2 : 1, timeout_ms);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return {};  // timeout, or a signal
  // A wait that fails at once would fail again at every call: the keys are gone as after a hang-up.
  if (ready < 0) throw ProgramEnd{};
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

TerminalSession::TerminalSession()
    : keys_(STDIN_FILENO, wake_.read_end.get()), fit_(terminal_size_refusal) {
  ::tcgetattr(STDIN_FILENO, &saved_mode);
  raw_mode = saved_mode;
  raw_mode.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw_mode.c_oflag &= ~OPOST;
  raw_mode.c_cflag |= CS8;
  raw_mode.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw_mode.c_cc[VMIN] = 0;
  raw_mode.c_cc[VTIME] = 0;
  wake_fd = wake_.write_end.get();
  for (int signal : fatal_signals()) {
    struct sigaction previous {};
    if (catch_fatal_signal(signal, previous)) caught_signals_.emplace_back(signal, previous);
  }
  const std::pair<int, void (*)(int)> own_handlers[] = {
      {SIGWINCH, on_resize}, {SIGTSTP, on_stop}, {SIGCONT, on_continue}};
  for (const auto& [signal, handler] : own_handlers) {
    struct sigaction previous {};
    handle(signal, handler, &previous);
    caught_signals_.emplace_back(signal, previous);
  }
  size_changed = 1;  // the terminal may have shrunk since terminal_problem() looked
  previous_terminate = std::set_terminate(on_terminate);
  std::atexit(restore_terminal);
  session_active = 1;
  raw_mode_on = 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode);
}

TerminalSession::~TerminalSession() {
  session_active = 0;
  restore_terminal();
  // Whoever runs the session (a program that embeds it, a test) gets its own handlers back.
  for (const auto& [signal, previous] : caught_signals_) ::sigaction(signal, &previous, nullptr);
  std::set_terminate(previous_terminate);
  wake_fd = -1;
}

std::string TerminalSession::read_available(int timeout_ms) {
  const bool fitted = fit_.fits();
  std::string bytes = keys_.read_available(timeout_ms);
  check_size();
  // No key acts on a screen that cannot be seen, nor later on the one that comes back: bytes
  // read across the return to a fitting size were typed while the screen was away.
  if (!fitted || !fit_.fits()) return {};
  return bytes;
}

bool TerminalSession::take_repaint() {
  check_size();
  if (keys_.take_resize()) fit_.need_repaint();
  return fit_.take_repaint();
}

void TerminalSession::reclaim_after_command() {
  // What the command did to the terminal's mode or its cells is undone.
  if (raw_mode_on) ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode);
  fit_.need_repaint();
}

void TerminalSession::write(std::string_view bytes) {
  check_size();
  if (!fit_.fits()) {
    fit_.need_repaint();  // the frame is lost: everything is painted once the terminal fits
    return;
  }
  write_all(STDOUT_FILENO, bytes.data(), bytes.size());
}

void TerminalSession::check_size() {
  if (!size_changed) return;
  size_changed = 0;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return;
  // Each change of size is looked at once, and the terminal may have been written over since
  // (a stop, a shell): the refusal line is shown again whenever the terminal is too small.
  fit_.show_notice_again();
  const FitChange change = fit_.measure(size.ws_col, size.ws_row);
  // What was typed while the screen was away and is still queued goes with it.
  if (change.fits_again) ::tcflush(STDIN_FILENO, TCIFLUSH);
  if (change.notice.empty()) return;
  // A screen cut by the terminal's edges would be garbled: this one line stands in for it.
  const std::string notice = "\x1b[0m\x1b[H\x1b[2J" + change.notice + "\x1b[?25h";
  write_all(STDOUT_FILENO, notice.data(), notice.size());
}

}  // namespace front_end
