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
  /// time or when the wait was cut short (by a change of the screen's size, for instance).
  virtual std::string read_key(int timeout_ms) = 0;
};

}  // namespace front_end
