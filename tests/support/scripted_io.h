// Keys and a screen without a terminal, to drive the platform from a script
// of key bytes and see the bytes that a terminal would have been sent.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "front_end/core/decoding_key_reader.h"
#include "front_end/core/key_reader.h"
#include "front_end/core/screen_presenter.h"
#include "front_end/core/terminal_io.h"
#include "front_end/core/terminal_renderer.h"

namespace front_end {

/// Thrown when a scripted run waits for a key after the last one.
class NoMoreKeys : public std::runtime_error {
 public:
  /// Says that the script ran out.
  NoMoreKeys() : std::runtime_error("the key script ran out") {}
};

/// Key bytes given in advance; each chunk arrives as one read.
class ScriptedKeyBytes : public KeySource {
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

/// Scripted key bytes decoded as a terminal's keys are.
class ScriptedKeys : public KeyReader {
 public:
  /// Appends a chunk of key bytes, e.g. "\x1b[B" for the down arrow.
  void add(std::string bytes) { bytes_.add(std::move(bytes)); }

  /// True while chunks are left.
  bool has_keys() const { return bytes_.has_keys(); }

  /// The next key decoded from the chunks; NoMoreKeys when it would wait without end.
  std::string read_key(int timeout_ms) override { return reader_.read_key(timeout_ms); }

 private:
  ScriptedKeyBytes bytes_;
  DecodingKeyReader reader_{bytes_};
};

/// Keeps everything written to it; as a presenter it draws the screen into itself as a
/// terminal renderer would draw onto a terminal.
class StringSink : public OutputSink, public ScreenPresenter {
 public:
  /// Appends the bytes and counts the write.
  void write(std::string_view bytes) override {
    text += bytes;
    ++writes;
  }

  /// Renders the frame into text.
  void present(ScreenModel& model) override { renderer_.present(model); }

  /// The next frame repaints everything.
  void invalidate() override { renderer_.invalidate(); }

  std::string text;  ///< All the bytes written.
  int writes = 0;    ///< How many writes there were.

 private:
  TerminalRenderer renderer_{*this};
};

}  // namespace front_end
