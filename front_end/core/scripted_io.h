// A key source and an output sink without a terminal, to drive the platform
// from a script of keys and see what it would have drawn.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "front_end/core/terminal_io.h"

namespace front_end {

/// Thrown when a scripted run waits for a key after the last one.
class NoMoreKeys : public std::runtime_error {
 public:
  /// Says that the script ran out.
  NoMoreKeys() : std::runtime_error("the key script ran out") {}
};

/// Key bytes given in advance; each chunk arrives as one read.
class ScriptedKeys : public KeySource {
 public:
  /// Appends a chunk of key bytes, e.g. "\x1b[B" for the down arrow.
  void add(std::string bytes) { chunks_.push_back(std::move(bytes)); }

  /// The next chunk; "" when there is none and the caller waits no longer than a timeout;
  /// NoMoreKeys when it would wait without end.
  std::string read_available(int timeout_ms) override {
    if (chunks_.empty()) {
      if (timeout_ms < 0) throw NoMoreKeys();
      return {};
    }
    std::string chunk = std::move(chunks_.front());
    chunks_.pop_front();
    return chunk;
  }

  /// True while chunks are left.
  bool has_keys() const { return !chunks_.empty(); }

 private:
  std::deque<std::string> chunks_;
};

/// Keeps everything written to it.
class StringSink : public OutputSink {
 public:
  /// Appends the bytes and counts the write.
  void write(std::string_view bytes) override {
    text += bytes;
    ++writes;
  }

  std::string text;  ///< All the bytes written.
  int writes = 0;    ///< How many writes there were.
};

}  // namespace front_end
