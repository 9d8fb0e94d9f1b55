// Where the tool's messages go in the page, which runs the tool in process:
// to whatever shows them while the tool runs, and nowhere otherwise.
#pragma once

#include <functional>
#include <string_view>

namespace vtips {

/// Sends the tool's messages (UTF-8) to `show` for as long as it lives; they are lost when none
/// lives. One at a time: a new one takes over until it goes, and the earlier one then comes back.
class MessageSink {
 public:
  /// Sends the messages to `show` from now on.
  explicit MessageSink(std::function<void(std::string_view)> show);
  /// Sends them back where they went before.
  ~MessageSink();
  MessageSink(const MessageSink&) = delete;
  MessageSink& operator=(const MessageSink&) = delete;

  /// Hands `text` to the sink that lives, if any.
  static void show(std::string_view text);

 private:
  std::function<void(std::string_view)> show_;
  MessageSink* earlier_;
};

}  // namespace vtips
