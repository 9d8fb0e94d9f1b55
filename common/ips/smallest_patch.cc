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

// How the cheapest way to a target position covers the bytes just before it.
enum class Cover : std::uint8_t {
  kNone,      // the byte before is left as the source has it
  kRegular,   // a regular record
  kRun,       // a run record
  kRunUnder,  // a run record, with regular records over the bytes of other values
};

// The last record of the cheapest way to a target position.
struct LastRecord {
  std::uint16_t length = 0;
  Cover cover = Cover::kNone;
  std::uint8_t value = 0;  // a run's byte
};

// The cheapest patch bytes for the first `end` target bytes, kept for the last kLargestSize + 1
// ends: no record reaches further back.
class CostWindow {
 public:
  std::uint32_t& operator[](std::size_t end) { return costs_[end & kMask]; }

 private:
  static constexpr std::size_t kMask = (std::size_t{1} << 17) - 1;
  static_assert(kMask > kLargestSize);
  std::vector<std::uint32_t> costs_ = std::vector<std::uint32_t>(kMask + 1, kNoWay);
};

// The cheapest start of a regular record that ends at a given position: the start whose cost so
// far, less its offset, is least among the last kLargestSize starts (a regular record costs its
// head and one byte for each byte it writes).
class RegularStarts {
 public:
  void add(std::size_t start, std::uint32_t cost) {
    const std::int64_t key = std::int64_t{cost} - static_cast<std::int64_t>(start);
    while (!starts_.empty() && starts_.back().key >= key) starts_.pop_back();
    starts_.push_back({start, key});
  }

  // The cheapest start and the way's cost with the record, when any start is near enough.
  std::optional<std::pair<std::size_t, std::uint64_t>> for_end(std::size_t end) {
    while (!starts_.empty() && end - starts_.front().start > kLargestSize) starts_.pop_front();
    if (starts_.empty()) return std::nullopt;
    const std::int64_t cost = starts_.front().key + static_cast<std::int64_t>(end + kRegularHead);
    return std::pair{starts_.front().start, static_cast<std::uint64_t>(cost)};
  }

 private:
  struct Start {
    std::size_t start;
    std::int64_t key;
  };
  std::deque<Start> starts_;
};

// Run records under regular records: for each byte value, the cheapest run of it still open at
// the current position, with no regular record open over it (bare) or with one (covered). Over
// its own value a run writes for free; over any other byte a regular record must write again.
class RunsUnder {
 public:
  struct Way {
    std::uint32_t cost = kNoWay;
    std::size_t start = 0;
  };

  // Moves past target byte `at`, of value `byte`: each open run goes on, and a run of `byte`
  // starts there after the cheapest way to `at`, of `cost`.
  void advance(std::size_t at, std::uint8_t byte, std::uint32_t cost) {
    for (const std::uint8_t value : values_) {
      Way& bare = bare_[value];
      Way& covered = covered_[value];
      Way next_bare, next_covered;
      if (bare.cost != kNoWay && at - bare.start < kLargestSize) {
        if (value == byte) next_bare = bare;
        if (may_begin_at(at)) next_covered = {bare.cost + kRegularHead + 1, bare.start};
      }
      if (covered.cost != kNoWay && at - covered.start < kLargestSize &&
          covered.cost + 1 < next_covered.cost) {
        next_covered = {covered.cost + 1, covered.start};
      }
      bare = next_bare;
      covered = next_covered;
    }
    std::erase_if(values_, [&](std::uint8_t value) { return !open(value); });
    if (cost != kNoWay && may_begin_at(at) && cost + kRunRecord <= bare_[byte].cost) {
      if (!open(byte)) values_.push_back(byte);
      bare_[byte] = {cost + kRunRecord, at};
    }
    // A regular record may end at any position: the run is then bare again.
    for (const std::uint8_t value : values_) {
      if (covered_[value].cost < bare_[value].cost) bare_[value] = covered_[value];
    }
  }

  // The cheapest open run, which may end here; its value in `value`.
  Way cheapest(std::uint8_t& value) const {
    Way best;
    for (const std::uint8_t candidate : values_) {
      if (bare_[candidate].cost < best.cost) {
        best = bare_[candidate];
        value = candidate;
      }
    }
    return best;
  }

  // Forgets the runs that cost a run record more than another way at the current position: a
  // bare run more than the cheapest way, `cost`; a covered one more than the cheapest regular
  // record that may go on from here (`regular_cost`, or one begun here) or the cheapest covered
  // run. That way, with a new run later, does as well.
  void forget_dearer_than(std::uint32_t cost, std::uint64_t regular_cost) {
    auto covered_from =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(cost + kRegularHead, regular_cost));
    for (const std::uint8_t value : values_) {
      covered_from = std::min(covered_from, covered_[value].cost);
    }
    std::erase_if(values_, [&](std::uint8_t value) {
      if (bare_[value].cost < cost + kRunRecord ||
          covered_[value].cost < covered_from + kRunRecord) {
        return false;
      }
      bare_[value] = covered_[value] = Way{};
      return true;
    });
  }

 private:
  bool open(std::uint8_t value) const {
    return bare_[value].cost != kNoWay || covered_[value].cost != kNoWay;
  }

  Way bare_[256];
  Way covered_[256];
  std::vector<std::uint8_t> values_;  // the values with an open run
};

// Writes the regular records over a run of `value` on [start, end): one for each stretch of
// other bytes, joined across fewer equal bytes than a record's head costs. None may begin at the
// end marker's offset, where a record begins a byte earlier, or past 16 MiB, where a stretch
// joins the one before.
void write_over_run(PatchWriter& out, std::string_view target, std::size_t start, std::size_t end,
                    std::uint8_t value) {
  const auto differs = [&](std::size_t at) {
    return static_cast<std::uint8_t>(target[at]) != value;
  };
  std::size_t at = start;
  while (at < end && !differs(at)) ++at;
  while (at < end) {
    // The first stretch may lie past 16 MiB only if a record began before it, over the run.
    std::size_t first = std::min<std::size_t>(at, kOffsetLimit - 1);
    std::size_t last = at + 1;
    for (at = last; at < end; ++at) {
      if (!differs(at)) continue;
      const std::size_t gap = at - last;
      const bool join = at >= kOffsetLimit || gap < kRegularHead + (at == kEndMarker ? 1 : 0);
      if (!join) break;
      last = at + 1;
    }
    if (!may_begin_at(first)) --first;
    out.regular(static_cast<std::uint32_t>(first), target.substr(first, last - first));
    while (at < end && !differs(at)) ++at;
  }
}

}  // namespace

std::optional<std::string> smallest_patch(std::string_view source, std::string_view target) {
  std::optional<std::uint32_t> truncation;
  if (target.size() < source.size()) {
    if (target.size() >= kOffsetLimit) return std::nullopt;
    truncation = static_cast<std::uint32_t>(target.size());
  }
  std::vector<LastRecord> last(target.size() + 1);
  CostWindow cost;
  cost[0] = 0;
  RegularStarts regular;
  RunsUnder runs_under;
  std::size_t run_start = 0;
  for (std::size_t at = 0; at < target.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(target[at]);
    if (cost[at] != kNoWay && may_begin_at(at)) regular.add(at, cost[at]);
    runs_under.advance(at, byte, cost[at]);
    if (at == 0 || target[at] != target[at - 1]) run_start = at;
    const std::size_t end = at + 1;
    std::uint64_t best = kNoWay;
    LastRecord way;
    const auto consider = [&](std::uint64_t cost_with, Cover cover, std::size_t start,
                              std::uint8_t value) {
      if (cost_with >= best) return;
      best = cost_with;
      way = {static_cast<std::uint16_t>(end - start), cover, value};
    };
    if (at < source.size() && source[at] == target[at]) consider(cost[at], Cover::kNone, end, 0);
    std::uint64_t regular_cost = kNoWay;
    if (const auto start = regular.for_end(end)) {
      regular_cost = start->second;
      consider(regular_cost, Cover::kRegular, start->first, 0);
    }
    // A run costs the same whatever its length: the earliest start is the cheapest.
    std::size_t start = std::max(run_start, end > kLargestSize ? end - kLargestSize : 0);
    if (!may_begin_at(start)) ++start;
    if (start < end && may_begin_at(start) && cost[start] != kNoWay) {
      consider(std::uint64_t{cost[start]} + kRunRecord, Cover::kRun, start, byte);
    }
    std::uint8_t value = 0;
    if (const RunsUnder::Way under = runs_under.cheapest(value); under.cost != kNoWay) {
      consider(under.cost, Cover::kRunUnder, under.start, value);
    }
    // Out of every record's reach: no way to any later position either.
    if (best == kNoWay) return std::nullopt;
    cost[end] = static_cast<std::uint32_t>(best);
    last[end] = way;
    runs_under.forget_dearer_than(cost[end], regular_cost);
  }

  std::vector<std::size_t> ends;  // the ends of the cheapest way's records, last first
  for (std::size_t end = target.size(); end > 0;
       end -= std::max<std::size_t>(last[end].length, 1)) {
    if (last[end].cover != Cover::kNone) ends.push_back(end);
  }
  PatchWriter out;
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    const LastRecord& record = last[*end];
    const std::size_t start = *end - record.length;
    const auto offset = static_cast<std::uint32_t>(start);
    if (record.cover == Cover::kRegular) {
      out.regular(offset, target.substr(start, record.length));
    } else {
      out.run(offset, record.length, record.value);
      if (record.cover == Cover::kRunUnder) {
        write_over_run(out, target, start, *end, record.value);
      }
    }
  }
  return std::move(out).finish(truncation);
}

}  // namespace ips
