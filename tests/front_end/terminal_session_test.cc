#include "front_end/posix/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "front_end/posix/unique_fd.h"

namespace front_end {
namespace {

// A pseudo-terminal that stands as standard input and output while the object lives, so that a
// session can run inside the test process; the test plays the terminal on the master side.
class PtyAsStandardStreams {
 public:
  PtyAsStandardStreams() {
    master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    EXPECT_GE(master_.get(), 0);
    EXPECT_EQ(::grantpt(master_.get()), 0);
    EXPECT_EQ(::unlockpt(master_.get()), 0);
    const UniqueFd slave(::open(::ptsname(master_.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    EXPECT_GE(slave.get(), 0);
    ::fcntl(master_.get(), F_SETFL, O_NONBLOCK);
    resize(80, 25);
    std::fflush(stdout);
    saved_input_ = UniqueFd(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3));
    saved_output_ = UniqueFd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
    ::dup2(slave.get(), STDIN_FILENO);
    ::dup2(slave.get(), STDOUT_FILENO);
  }
  ~PtyAsStandardStreams() {
    ::dup2(saved_input_.get(), STDIN_FILENO);
    ::dup2(saved_output_.get(), STDOUT_FILENO);
  }
  PtyAsStandardStreams(const PtyAsStandardStreams&) = delete;
  PtyAsStandardStreams& operator=(const PtyAsStandardStreams&) = delete;

  // The terminal takes a new size; the session hears of it as from a real one, by SIGWINCH.
  void resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    EXPECT_EQ(::ioctl(master_.get(), TIOCSWINSZ, &size), 0);
  }

  // The user types bytes; returns once they are waiting on the program's side.
  void type(const std::string& bytes) {
    EXPECT_EQ(::write(master_.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, -1), 1);
  }

  // Forgets what the program wrote, so that its writes never fill the terminal's buffer.
  void drain() {
    char buffer[4096];
    while (::read(master_.get(), buffer, sizeof buffer) > 0) {
    }
  }

 private:
  UniqueFd master_;
  UniqueFd saved_input_;
  UniqueFd saved_output_;
};

void do_nothing(int) {}

// The handlers that a program had before the session, for the signals that the session catches
// (resize, stop, continue, a fatal one) and one that it leaves alone because it is ignored, are
// its handlers again once the session has ended.
TEST(TerminalSession, GivesBackTheSignalHandlersItReplaced) {
  const struct {
    int signal;
    void (*handler)(int);
  } cases[] = {{SIGWINCH, do_nothing}, {SIGTSTP, do_nothing}, {SIGCONT, do_nothing},
               {SIGTERM, do_nothing},  {SIGUSR1, SIG_IGN},    {SIGWINCH, SIG_IGN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    struct sigaction own {};
    own.sa_handler = c.handler;
    sigemptyset(&own.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(c.signal, &own, &before), 0);
    {
      PtyAsStandardStreams terminal;
      { TerminalSession session; }
      terminal.drain();
    }
    struct sigaction after {};
    ::sigaction(c.signal, &before, &after);
    EXPECT_EQ(after.sa_handler, c.handler);
  }
}

// Keys typed while the terminal is smaller than the screen do nothing once it is large enough
// again, whether the session sees the new size as it reads them or before, when it repaints.
// What the session gives is checked once the test's output is standard output again.
TEST(TerminalSession, KeysTypedWhileTooSmallAreDropped) {
  std::vector<std::string> given;
  {
    PtyAsStandardStreams terminal;
    TerminalSession session;
    for (const bool noticed_by_repaint : {false, true}) {
      terminal.resize(70, 20);
      ::raise(SIGWINCH);
      given.push_back("small: " + session.read_available(0));
      terminal.type("xq");
      terminal.resize(80, 25);
      ::raise(SIGWINCH);
      if (noticed_by_repaint) given.push_back(session.take_repaint() ? "repaint" : "no repaint");
      given.push_back("large: " + session.read_available(0));
      given.push_back("then: " + session.read_available(0));
      terminal.drain();
    }
    terminal.type("\x1b[B");
    given.push_back("typed when large: " + session.read_available(-1));
  }
  const std::vector<std::string> expected = {
      "small: ", "large: ", "then: ", "small: ",
      "repaint", "large: ", "then: ", "typed when large: \x1b[B"};
  EXPECT_EQ(given, expected);
}

}  // namespace
}  // namespace front_end
