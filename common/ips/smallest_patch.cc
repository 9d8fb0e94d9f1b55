#include "common/ips/smallest_patch.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "common/ips/ips_format.h"
#include "common/ips/patch_writer.h"

namespace ips {

namespace {

constexpr std::uint32_t kRegularHead = kOffsetWidth + kSizeWidth;
constexpr std::uint32_t kRunRecord = kLongestHead;
constexpr std::uint32_t kNoWay = UINT32_MAX;
// Where a record may begin: below 16 MiB, and never at the end marker's offset.
constexpr bool may_begin_at(std::size_t offset) {
  return offset < kOffsetLimit && offset != kEndMarker;
}

// The cheapest patch bytes for the first `end` target bytes, for the last kLargestSize + 1 ends:
// a record reaches back no further.
class CostWindow {
 public:
  std::uint32_t& operator[](std::size_t end) { return costs_[end & kMask]; }

 private:
  static constexpr std::size_t kMask = (std::size_t{1} << 17) - 1;
  static_assert(kMask > kLargestSize);
  std::vector<std::uint32_t> costs_ = std::vector<std::uint32_t>(kMask + 1, kNoWay);
};

// The regular record's cheapest start for the current end: the start whose cost so far, less
// its offset, is least among the last kLargestSize starts (a regular record costs its head plus
// one byte for each byte it writes).
class CheapestStart {
 public:
  void add(std::size_t start, std::uint32_t cost) {
    const std::int64_t key = std::int64_t{cost} - static_cast<std::int64_t>(start);
    while (!starts_.empty() && starts_.back().key >= key) starts_.pop_back();
    starts_.push_back({start, key});
  }

  // The cheapest start for a record that ends at `end`, if any.
  std::optional<std::pair<std::size_t, std::uint64_t>> for_end(std::size_t end) {
    while (!starts_.empty() && end - starts_.front().start > kLargestSize) starts_.pop_front();
    if (starts_.empty()) return std::nullopt;
    const Start& best = starts_.front();
    return std::pair{best.start, static_cast<std::uint64_t>(
                                     best.key + static_cast<std::int64_t>(end + kRegularHead))};
  }

 private:
  struct Start {
    std::size_t start;
    std::int64_t key;
  };
  std::deque<Start> starts_;
};

}  // namespace

std::optional<std::string> smallest_patch(std::string_view source, std::string_view target) {
  std::optional<std::uint32_t> truncation;
  if (target.size() < source.size()) {
    if (target.size() >= kOffsetLimit) return std::nullopt;
    truncation = static_cast<std::uint32_t>(target.size());
  }
  // For each end, the length of the record that ends there on the cheapest way, or 0 when the
  // byte before it is left as the source has it.
  std::vector<std::uint16_t> record_before(target.size() + 1, 0);
  CostWindow cost;
  cost[0] = 0;
  CheapestStart regular;
  std::size_t run_start = 0;
  for (std::size_t at = 0; at < target.size(); ++at) {
    if (cost[at] != kNoWay && may_begin_at(at)) regular.add(at, cost[at]);
    if (at == 0 || target[at] != target[at - 1]) run_start = at;
    const std::size_t end = at + 1;
    std::uint64_t best = kNoWay;
    std::size_t best_start = end;
    if (at < source.size() && source[at] == target[at]) best = cost[at];
    if (const auto start = regular.for_end(end); start && start->second < best) {
      best = start->second;
      best_start = start->first;
    }
    // A run costs the same whatever its length: the earliest start is the cheapest.
    std::size_t start = std::max(run_start, end > kLargestSize ? end - kLargestSize : 0);
    if (!may_begin_at(start)) ++start;
    if (start < end && may_begin_at(start) && cost[start] != kNoWay &&
        std::uint64_t{cost[start]} + kRunRecord < best) {
      best = cost[start] + kRunRecord;
      best_start = start;
    }
    cost[end] = best < kNoWay ? static_cast<std::uint32_t>(best) : kNoWay;
    record_before[end] = static_cast<std::uint16_t>(end - best_start);
  }
  if (cost[target.size()] == kNoWay) return std::nullopt;

  std::vector<std::pair<std::size_t, std::size_t>> records;  // start and end, last first
  for (std::size_t end = target.size(); end > 0;) {
    const std::size_t length = record_before[end];
    if (length == 0) {
      --end;
      continue;
    }
    records.emplace_back(end - length, end);
    end -= length;
  }
  PatchWriter out;
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    const auto [start, end] = *record;
    const std::string_view data = target.substr(start, end - start);
    const bool one_value = data.find_first_not_of(data[0]) == std::string_view::npos;
    if (one_value && kRunRecord < kRegularHead + data.size()) {
      out.run(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(data.size()),
              static_cast<std::uint8_t>(data[0]));
    } else {
      out.regular(static_cast<std::uint32_t>(start), data);
    }
  }
  return std::move(out).finish(truncation);
}

}  // namespace ips
