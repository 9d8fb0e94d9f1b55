// The tool's message stream in the page: what it would write to standard error
// goes to the sink that the page set up for the run.
#include "vtips/message_output.h"

#include <chrono>

#include "vtips/web/message_sink.h"

namespace vtips {

namespace {

// The sink that lives now; the page has one thread.
MessageSink* current_sink = nullptr;

}  // namespace

MessageSink::MessageSink(std::function<void(std::string_view)> show)
    : show_(std::move(show)), earlier_(current_sink) {
  current_sink = this;
}

MessageSink::~MessageSink() {
  current_sink = earlier_;
}

void MessageSink::show(std::string_view text) {
  if (current_sink != nullptr && current_sink->show_) current_sink->show_(text);
}

void write_standard_error(const char* text, size_t count) {
  MessageSink::show({text, count});
}

long long monotonic_time_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace vtips
