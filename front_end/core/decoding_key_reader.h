// The keys of a terminal: the bytes that it sends, decoded into DOS key texts.
#pragma once

#include <chrono>
#include <string>

#include "front_end/core/key_reader.h"
#include "front_end/core/terminal_io.h"

namespace front_end {

/// Reads key bytes from a source and decodes them with decode_key. A lone Escape is told from
/// the start of a sequence by the quiet after it.
class DecodingKeyReader : public KeyReader {
 public:
  /// Reads the bytes of `source`.
  explicit DecodingKeyReader(KeySource& source) : source_(source) {}

  /// The next complete key; keys that decode to nothing are skipped. "" as soon as a wait of the
  /// source is cut short with no key complete.
  std::string read_key(int timeout_ms) override;

 private:
  /// Takes the next complete key from the bytes read; false when there is none.
  bool decode_pending(bool input_idle, std::string& key);

  KeySource& source_;
  std::string pending_;  // key bytes read but not yet decoded
  std::chrono::steady_clock::time_point last_input_{};
};

}  // namespace front_end
