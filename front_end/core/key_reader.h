// Where the front end's keys come from, already as DOS key texts: one
// character for an ordinary key, code 0 and a scan code for an extended key.
// A terminal's reader decodes escape sequences; a console's reads key events.
#pragma once

#include <string>

namespace front_end {

/// Gives the keys that the user types as DOS key texts.
class KeyReader {
 public:
  /// Destroys the reader.
  virtual ~KeyReader() = default;

  /// Waits up to timeout_ms (-1: without limit) for a key and returns it; "" when none came in
  /// time or when the wait was cut short by a change of the screen's size.
  virtual std::string read_key(int timeout_ms) = 0;

  /// True once after the screen changed its size, or was taken back after a command line:
  /// everything must be drawn again.
  virtual bool take_resize() = 0;

  /// Puts the keyboard and screen back in the program's own modes after a command line, which
  /// may have changed them.
  virtual void reclaim_after_command() {}
};

}  // namespace front_end
