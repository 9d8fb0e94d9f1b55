#include "common/ips/written_bytes.h"

#include <algorithm>

#include "common/ips/memory_source.h"
#include "common/ips/patch_walk.h"
#include "common/ips/record_reader.h"

namespace ips {

std::optional<std::vector<ByteRange>> touched_bytes(std::string_view patch,
                                                    std::uint64_t image_length) {
  ips::MemorySource check(patch);
  const PatchWalk walk = walk_patch(check, TailRule::kAtMostThree);
  if (walk.fault != PatchFault::kNone) return std::nullopt;
  std::vector<ByteRange> ranges;
  MemorySource source(patch);
  read_header(source);
  Record record;
  while (next_record(source, record) == Step::kRecord) {
    if (!record.is_run()) source.skip(record.size);
    if (record.length() > 0) ranges.push_back({record.offset, record.end()});
  }
  if (walk.truncation) {
    // What the records wrote past the cut goes with it: the cut touches up to the longer end.
    const std::uint64_t end = std::max<std::uint64_t>(image_length, walk.reach);
    if (*walk.truncation < end) ranges.push_back({*walk.truncation, end});
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  std::vector<ByteRange> merged;
  for (const ByteRange& range : ranges) {
    if (!merged.empty() && range.begin <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, range.end);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

std::optional<std::uint64_t> first_shared_byte(const std::vector<ByteRange>& a,
                                               const std::vector<ByteRange>& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::uint64_t begin = std::max(a[i].begin, b[j].begin);
    if (begin < std::min(a[i].end, b[j].end)) return begin;
    if (a[i].end < b[j].end) {
      ++i;
    } else {
      ++j;
    }
  }
  return std::nullopt;
}

}  // namespace ips
