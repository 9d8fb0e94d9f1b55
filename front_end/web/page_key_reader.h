// The keys of the page: the events that its script queues (keys and taps),
// waited for asleep and turned into DOS key texts.
#pragma once

#include <string>

#include "front_end/core/key_reader.h"

namespace front_end {

/// Where the page's events come from, in the order the player made them.
class PageInput {
 public:
  /// Destroys the input.
  virtual ~PageInput() = default;

  /// Takes the oldest event waiting into `event`; false when none is waiting.
  virtual bool take_event(std::string& event) = 0;

  /// Waits asleep up to timeout_ms (-1: without limit, never 0) until an event is waiting.
  virtual void wait_for_event(int timeout_ms) = 0;

  /// Lets the browser hand over the events that the player made while the program worked, which
  /// it holds until the program stops.
  virtual void let_events_in() = 0;
};

/// Reads the page's events as DOS key texts (see dos_key_of_page_event); events that give no key
/// are skipped.
class PageKeyReader : public KeyReader {
 public:
  /// Reads the events of `input`.
  explicit PageKeyReader(PageInput& input) : input_(input) {}

  /// The next key, waiting up to timeout_ms (-1: without limit); "" when none came in time. A
  /// timeout of 0 looks at the events waiting, and when none is, lets in those that the browser
  /// holds, once: keys typed while the program worked are there to be dropped.
  std::string read_key(int timeout_ms) override;

 private:
  PageInput& input_;
};

}  // namespace front_end
