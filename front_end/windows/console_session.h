// The Windows console of standard input and output while the front end runs:
// key events without processed input (Ctrl-C is an ordinary key), output in
// code page 65001 so that the programs it runs write UTF-8. Everything the
// session changes comes back when it ends, at exit, on std::terminate and on
// the console's close, logoff and shutdown events.
#pragma once

#include <windows.h>

#include <string>

#include "front_end/core/native_system.h"
#include "front_end/windows/console_keys.h"
#include "front_end/windows/console_renderer.h"

namespace front_end {

/// Why standard input and output cannot host the 80 x 25 screen (one French line, UTF-8), or ""
/// if they can.
std::string console_problem();

/// Writes one line to standard error: through WriteConsoleW on a console, so that accents show
/// whatever its code page, else as UTF-8 bytes.
void write_error_line(const std::string& utf8);

/// The console's modes, code page, cursor and colours changed for the run.
class WindowsConsoleSession : public ConsoleSession {
 public:
  /// Takes the console over; call only when console_problem() is "".
  WindowsConsoleSession();
  /// Gives the console back as it was; the screen keeps what it shows.
  ~WindowsConsoleSession() override;
  WindowsConsoleSession(const WindowsConsoleSession&) = delete;
  WindowsConsoleSession& operator=(const WindowsConsoleSession&) = delete;

  /// Key events of the console input.
  KeyReader& keys() override { return keys_; }

  /// Cells of the console's screen buffer.
  ScreenPresenter& presenter() override { return renderer_; }

 private:
  ConsoleKeyReader keys_;
  ConsoleRenderer renderer_;
};

}  // namespace front_end
