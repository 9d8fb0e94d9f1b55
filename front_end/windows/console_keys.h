// The keys of a Windows console: key events read with ReadConsoleInputW,
// turned into DOS key texts without any escape decoding.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "front_end/core/key_reader.h"

namespace front_end {

/// The DOS key text of a console key event: "" for a key release or a key that DOS would not
/// report (Shift alone, a character without a CP437 glyph); one character for an ordinary key;
/// code 0 and the scan code for an extended key (Up is 0, 72). Ignores the repeat count.
std::string dos_key_of(const KEY_EVENT_RECORD& event);

/// Keys from a console input handle; the wait sleeps in WaitForSingleObject.
class ConsoleKeyReader : public KeyReader {
 public:
  /// Reads the console input `input`, which the caller keeps open; `reclaim` puts the console
  /// back in the program's modes after a command line.
  explicit ConsoleKeyReader(HANDLE input, std::function<void()> reclaim = {})
      : input_(input), reclaim_(std::move(reclaim)) {}

  /// The next key, "" after the timeout or a buffer-size event. Throws ProgramEnd when the
  /// console's input is gone.
  std::string read_key(int timeout_ms) override;

  /// True once after a buffer-size event or a command line.
  bool take_resize();

  /// The console's modes again, and everything drawn again: a program that the command line
  /// started may have changed them or written on the console itself.
  void reclaim_after_command();

 private:
  /// Reads the events waiting and keeps the keys they give; false when reading fails.
  bool read_events();

  HANDLE input_;
  std::function<void()> reclaim_;
  std::deque<std::string> keys_;  // keys read but not yet given
  bool resized_ = false;
};

}  // namespace front_end
