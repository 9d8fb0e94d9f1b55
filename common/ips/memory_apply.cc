/*
 * Applies a patch to an image held in memory in two passes: a walk first refuses any patch that is
 * not whole, then a fresh read from the header copies each record over the image in order and
 * applies the truncation length last.
 */
#include "common/ips/memory_apply.h"

#include <algorithm>

#include "common/ips/memory_source.h"
#include "common/ips/patch_walk.h"

namespace ips {

std::optional<std::string> apply_in_memory(std::string image, std::string_view patch) {
  MemorySource check(patch);
  if (walk_patch(check, TailRule::kAtMostThree).fault != PatchFault::kNone) return std::nullopt;
  MemorySource source(patch);
  read_header(source);
  Record record;
  while (next_record(source, record) == Step::kRecord) {
    // Up to its offset, then over its own bytes, the image grows with zero bytes.
    if (image.size() < record.end()) image.resize(record.end(), '\0');
    char* const to = image.data() + record.offset;
    if (record.is_run()) {
      std::fill_n(to, record.run_count, static_cast<char>(record.run_value));
    } else {
      // The walk already proved the data whole, so this always takes exactly `size` bytes.
      const std::string_view data = source.take(record.size);
      std::copy(data.begin(), data.end(), to);
    }
  }
  // Reading at most three bytes: one or two give no truncation; a length of 16 shrinks the image
  // to 16 bytes, or pads it with zeros.
  if (const Tail tail = read_tail(source, kOffsetWidth); tail.truncation) {
    image.resize(*tail.truncation, '\0');
  }
  return image;
}

}  // namespace ips
