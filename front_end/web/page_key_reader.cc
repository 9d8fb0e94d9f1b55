#include "front_end/web/page_key_reader.h"

#include <algorithm>
#include <chrono>

#include "front_end/web/page_events.h"

namespace front_end {

std::string PageKeyReader::read_key(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const bool forever = timeout_ms < 0;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);
  std::string event;
  bool let_in = false;
  for (;;) {
    while (input_.take_event(event)) {
      std::string key = dos_key_of_page_event(event);
      if (!key.empty()) return key;
    }
    if (timeout_ms == 0) {
      if (let_in) return {};
      input_.let_events_in();
      let_in = true;
      continue;
    }
    int wait_ms = -1;
    if (!forever) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return {};
      wait_ms = static_cast<int>(std::max<std::int64_t>(left.count(), 1));
    }
    input_.wait_for_event(wait_ms);
  }
}

}  // namespace front_end
