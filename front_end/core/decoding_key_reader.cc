#include "front_end/core/decoding_key_reader.h"

#include <algorithm>
#include <utility>

#include "front_end/core/key_decoder.h"

namespace front_end {

namespace {

using Clock = std::chrono::steady_clock;

// How long the bytes of one key sequence may straggle: a lone Escape is told from the start of
// a sequence by the silence after it.
constexpr std::chrono::milliseconds kEscapeWait{100};

int milliseconds_until(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

}  // namespace

// Decodes the keys waiting in pending_; dropped keys are skipped. Returns true with a key,
// false when the bytes run out or stop inside a sequence.
bool DecodingKeyReader::decode_pending(bool input_idle, std::string& key) {
  while (!pending_.empty()) {
    DecodedKey decoded = decode_key(pending_, input_idle);
    if (decoded.consumed == 0) return false;
    pending_.erase(0, decoded.consumed);
    if (!decoded.key.empty()) {
      key = std::move(decoded.key);
      return true;
    }
  }
  return false;
}

std::string DecodingKeyReader::read_key(int timeout_ms) {
  const bool forever = timeout_ms < 0;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);
  std::string key;
  for (;;) {
    if (decode_pending(false, key)) return key;
    // Nothing complete: pending_ is empty or holds the start of a sequence.
    const bool partial = !pending_.empty();
    int wait_ms = forever ? -1 : milliseconds_until(deadline);
    if (partial) {
      const int escape_ms = static_cast<int>(kEscapeWait.count());
      wait_ms = wait_ms < 0 ? escape_ms : std::min(wait_ms, escape_ms);
    }
    std::string more = source_.read_available(wait_ms);
    const auto now = Clock::now();
    if (!more.empty()) {
      pending_ += more;
      last_input_ = now;
      continue;
    }
    if (partial && (forever || now - last_input_ >= kEscapeWait)) {
      // The sequence stays cut: its bytes are keys of their own.
      if (decode_pending(true, key)) return key;
      continue;
    }
    // A wait cut short (the screen to draw again) or over: the caller looks at the screen.
    if (!partial) return {};
    if (!forever && now >= deadline) return {};
  }
}

}  // namespace front_end
