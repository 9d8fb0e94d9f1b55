// The two sides of a terminal as the platform sees them, so that tests can
// put scripted keys in and read the bytes that come out.
#pragma once

#include <string>
#include <string_view>

namespace front_end {

/// Where the bytes of keys come from.
class KeySource {
 public:
  /// Destroys the source.
  virtual ~KeySource() = default;

  /// Waits up to timeout_ms (-1: without limit) for input and returns the bytes that are waiting;
  /// empty when none came in time, or when the wait was cut short (by a resize, for instance).
  virtual std::string read_available(int timeout_ms) = 0;
};

/// Where the terminal's output goes.
class OutputSink {
 public:
  /// Destroys the sink.
  virtual ~OutputSink() = default;

  /// Writes all the bytes.
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace front_end
