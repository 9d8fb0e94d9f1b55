// Feeds arbitrary terminal bytes to the key decoder the way the platform does:
// key after key, and with the input idle once the bytes run out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "front_end/core/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view pending(reinterpret_cast<const char*>(data), size);
  while (!pending.empty()) {
    front_end::DecodedKey decoded = front_end::decode_key(pending, false);
    if (decoded.consumed == 0) decoded = front_end::decode_key(pending, true);
    // Idle input must always make progress, and never past the bytes given.
    if (decoded.consumed == 0 || decoded.consumed > pending.size()) __builtin_trap();
    // A key is one character, or code 0 and a scan code.
    if (decoded.key.size() > 2 || (decoded.key.size() == 2 && decoded.key[0] != '\0')) {
      __builtin_trap();
    }
    pending.remove_prefix(decoded.consumed);
  }
  return 0;
}
