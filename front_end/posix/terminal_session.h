// The real terminal on standard input and output. While a session lives the
// terminal is in raw mode (no echo, no line editing, Ctrl-C an ordinary key,
// Enter code 13); its mode, colours and cursor come back when the session
// ends, on std::terminate, and on every signal that ends the program, which
// then ends as the signal says. A SIGTSTP from outside hands the terminal back
// while the program is stopped. While the terminal is smaller than 80 x 25,
// one line says so in place of the screen and keys are dropped, those still
// queued when it fits again included. The signal handlers that the session
// replaced come back when it ends.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "front_end/core/decoding_key_reader.h"
#include "front_end/core/native_system.h"
#include "front_end/core/screen_fit.h"
#include "front_end/core/terminal_io.h"
#include "front_end/core/terminal_renderer.h"
#include "front_end/posix/unique_fd.h"

namespace front_end {

/// Why standard input and output cannot host the 80 x 25 screen (one line, UTF-8), or "" if
/// they can.
std::string terminal_problem();

/// Keys read from a descriptor, the wait asleep in poll; a second descriptor can wake it.
class FdKeySource : public KeySource {
 public:
  /// Reads `input_fd`; a byte on `wake_fd` (-1: none) ends a wait as a resize.
  explicit FdKeySource(int input_fd, int wake_fd = -1) : input_fd_(input_fd), wake_fd_(wake_fd) {}

  /// Waits up to timeout_ms (-1: without limit) and returns the bytes waiting. Throws ProgramEnd
  /// when the input has ended (the terminal hung up) or cannot be waited for.
  std::string read_available(int timeout_ms) override;

  /// True once after a byte arrived on the wake descriptor.
  bool take_resize();

 private:
  int input_fd_;
  int wake_fd_;
  bool woken_ = false;
};

/// Raw mode on the terminal of standard input and output for the session's life; keys are
/// decoded from its bytes, the screen is drawn with escape sequences.
class TerminalSession : public ConsoleSession,
                        public KeySource,
                        public OutputSink,
                        public ScreenPresenter {
 public:
  /// Puts the terminal in raw mode; call only when terminal_problem() is "".
  TerminalSession();
  /// Restores the terminal's mode, colours and cursor; the screen stays as it is.
  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  /// The keys decoded from standard input.
  KeyReader& keys() override { return decoder_; }

  /// The terminal's screen, drawn by the renderer onto standard output.
  ScreenPresenter& presenter() override { return *this; }

  /// Waits for key bytes on standard input; none while the terminal is too small.
  std::string read_available(int timeout_ms) override;

  /// Sends what changed to the terminal.
  void present(ScreenModel& model) override { renderer_.present(model); }

  /// The next frame repaints everything.
  void invalidate() override { renderer_.invalidate(); }

  /// True once after the terminal was resized or taken back, when it is large enough.
  bool take_repaint() override;

  /// Raw mode again, and everything painted again at the next resize check.
  void reclaim_after_command() override;

  /// Writes all the bytes to standard output; drops them while the terminal is too small.
  void write(std::string_view bytes) override;

 private:
  /// The pipe on which the resize handler wakes the key wait.
  struct WakePipe {
    /// Makes the pipe, both ends close-on-exec and non-blocking.
    WakePipe();
    UniqueFd read_end;
    UniqueFd write_end;
  };

  /// Looks at the terminal's size after a resize; says when it is too small.
  void check_size();

  WakePipe wake_;
  FdKeySource keys_;
  // The signals that the session handles (the fatal ones, resize, stop and continue), with the
  // handling they had before.
  std::vector<std::pair<int, struct sigaction>> caught_signals_;
  ScreenFit fit_;  // whether the terminal holds the 80 x 25 screen
  DecodingKeyReader decoder_{*this};
  TerminalRenderer renderer_{*this};
};

}  // namespace front_end
