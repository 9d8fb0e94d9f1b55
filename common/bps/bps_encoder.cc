#include "common/bps/bps_encoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/bps/action_writer.h"
#include "common/bps/bps_format.h"
#include "common/bps/match_index.h"
#include "common/checksums/crc32.h"

namespace bps {

namespace {

// A read or copy at least this long is weighed whole, not length by length: past this length a
// shorter one saves a byte or two at most, and the parse keeps its pace.
constexpr std::size_t kNiceLength = 64;
// How many positions after the first such long read or copy are searched for a better one
// before the best is taken.
constexpr std::size_t kLookahead = 16;
// The index's buckets for the position this far ahead are fetched while the current one is
// weighed: they lie far apart in memory.
constexpr std::size_t kFetchAhead = 8;
// Target positions weighed together before the cheapest way to the last of them is written.
constexpr std::size_t kWindow = 4096;
// A copy is measured up to this length; a longer one continues as a copy of its own, which the
// writer joins to it.
constexpr std::size_t kLongestCopy = std::size_t{1} << 16;
// Every kSourceStride-th source position is indexed: a moved block is found a few bytes after its
// start at worst, and the index costs a quarter of the time and memory.
constexpr std::size_t kSourceStride = 4;
constexpr std::uint32_t kUnreached = UINT32_MAX;

std::uint32_t command_length(Action action, std::size_t length) {
  return number_length(static_cast<std::uint64_t>(length - 1) << 2 | action);
}

// The two ways of standing at a target position that cost differently onwards: after a
// TargetRead, which more new bytes extend for one byte each, and after any other action.
enum Kind : std::uint8_t { kAfterCopy = 0, kAfterRead = 1 };

// The cheapest known way to a target position of one kind.
struct Arrival {
  std::uint32_t cost = kUnreached;  // patch bytes from the window's first position
  std::uint32_t previous = 0;       // the window index it came from
  Kind previous_kind = kAfterCopy;
  Step step;                      // the action that led here
  std::size_t source_cursor = 0;  // where SourceCopy and TargetCopy read next on this way
  std::size_t target_cursor = 0;
  std::size_t read_start = 0;  // where the TargetRead that ends here began (kAfterRead)
};

struct Node {
  Arrival way[2];
};

// A read or copy that may start at the current position: `length` is the most it can take.
struct Candidate {
  Action action;
  std::size_t from;
  std::size_t length;
  std::uint32_t offset_cost = 0;
};

// A way that ends with a long read or copy, beyond the positions that the window holds.
struct FarArrival {
  std::size_t end;
  Arrival way;
};

// Finds the actions for the whole target: a shortest-path parse over windows of target
// positions, where each step is a TargetRead of one byte or a read or copy of some length,
// priced in patch bytes (command, offset, data). A read or copy of kNiceLength bytes or more is
// weighed whole against the others found in the next kLookahead positions, and the best of
// them is taken.
class Parser {
 public:
  Parser(std::string_view source, std::string_view target, ActionWriter& out)
      : source_(source),
        target_(target),
        out_(out),
        source_table_(source, source.size() / kSourceStride),
        target_table_(target, target.size()),
        nodes_(kWindow + kNiceLength) {
    source_table_.insert_every(kSourceStride);
  }

  void run() {
    nodes_[0].way[kAfterCopy].cost = 0;
    std::size_t at = 0;
    for (;;) {
      if (!far_.empty() && (at == weigh_at_ || at == target_.size())) {
        const std::size_t next = take_best_far(at);
        if (next != at) {
          at = next;
          continue;
        }
      }
      if (at == target_.size()) break;
      if (at - base_ == kWindow) {
        close_window(at);
        continue;
      }
      gather(at);
      if (longest_ >= kNiceLength && far_.empty()) {
        weigh_at_ = std::min(at + kLookahead, base_ + kWindow);
      }
      for (Kind kind : {kAfterCopy, kAfterRead}) {
        if (node(at).way[kind].cost != kUnreached) step_from(at, kind);
      }
      target_table_.insert(at);
      ++at;
    }
    close_window(at);
  }

 private:
  Node& node(std::size_t at) { return nodes_[at - base_]; }

  // How many bytes from `at` the target has as the source has them.
  std::size_t unchanged_from(std::size_t at) {
    if (at >= source_.size() || source_[at] != target_[at]) return 0;
    if (at >= unchanged_end_) {
      const std::size_t limit = std::min(source_.size(), target_.size()) - at;
      unchanged_end_ = at + common_length(source_.data() + at, target_.data() + at, limit);
    }
    return unchanged_end_ - at;
  }

  // The reads and copies that may start at `at`, with the repeats of each way's last copy;
  // `longest_` is the longest of them.
  void gather(std::size_t at) {
    found_.clear();
    longest_ = 0;
    const char* here = target_.data() + at;
    const std::size_t left = std::min(target_.size() - at, kLongestCopy);
    const auto add = [&](Action action, std::size_t from, std::size_t length) {
      if (length == 0) return;
      for (const Candidate& known : found_) {
        if (known.action == action && known.from == from) return;
      }
      found_.push_back({action, from, length});
      longest_ = std::max(longest_, length);
    };
    const auto add_source_copy = [&](std::size_t from) {
      if (from == at) return;  // the SourceRead, which costs no offset
      add(kSourceCopy, from,
          common_length(source_.data() + from, here, std::min(source_.size() - from, left)));
    };
    const auto add_target_copy = [&](std::size_t from) {
      add(kTargetCopy, from, common_length(target_.data() + from, here, left));
    };
    add(kSourceRead, at, unchanged_from(at));
    if (longest_ >= kNiceLength) return;  // nothing does better than the source as it is
    if (at > 0 && here[-1] == here[0]) add_target_copy(at - 1);
    for (Kind kind : {kAfterCopy, kAfterRead}) {
      const Arrival& way = node(at).way[kind];
      if (way.cost == kUnreached) continue;
      if (way.source_cursor < source_.size()) add_source_copy(way.source_cursor);
      if (way.target_cursor < at) add_target_copy(way.target_cursor);
    }
    if (target_.size() - at >= PositionTable::kKeyLength) {
      positions_.clear();
      source_table_.find(here, positions_);
      for (std::size_t from : positions_) add_source_copy(from);
      positions_.clear();
      target_table_.find(here, positions_);
      for (std::size_t from : positions_) add_target_copy(from);
    }
    if (target_.size() - at >= PositionTable::kKeyLength + kFetchAhead) {
      source_table_.prefetch(here + kFetchAhead);
      target_table_.prefetch(here + kFetchAhead);
    }
  }

  std::uint32_t offset_cost(const Candidate& candidate, const Arrival& way) const {
    switch (candidate.action) {
      case kSourceCopy:
        return number_length(relative_offset(candidate.from, way.source_cursor));
      case kTargetCopy:
        return number_length(relative_offset(candidate.from, way.target_cursor));
      default:
        return 0;
    }
  }

  // Offers every step from one way at `at`: one more new byte, every read or copy of fewer
  // than kNiceLength bytes to the window's positions, and a longer one whole, as a far way.
  void step_from(std::size_t at, Kind kind) {
    const Arrival& way = node(at).way[kind];
    const std::size_t read_start = kind == kAfterRead ? way.read_start : at;
    const std::uint32_t read_cost =
        1 + command_length(kTargetRead, at + 1 - read_start) -
        (kind == kAfterRead ? command_length(kTargetRead, at - read_start) : 0);
    offer(at + 1, kAfterRead, way.cost + read_cost, at, kind, {kTargetRead, 1, 0}, way, read_start);
    // Cheapest offset first: a dearer candidate counts only for the lengths that no cheaper one
    // reaches.
    for (Candidate& candidate : found_) candidate.offset_cost = offset_cost(candidate, way);
    std::sort(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
      return a.offset_cost != b.offset_cost ? a.offset_cost < b.offset_cost : a.length > b.length;
    });
    std::size_t reached = 0;
    for (const Candidate& candidate : found_) {
      const std::size_t shorter = std::min(candidate.length, kNiceLength - 1);
      for (std::size_t length = reached + 1; length <= shorter; ++length) {
        const std::uint32_t cost =
            way.cost + command_length(candidate.action, length) + candidate.offset_cost;
        offer(at + length, kAfterCopy, cost, at, kind, {candidate.action, length, candidate.from},
              way, 0);
      }
      if (candidate.length > reached && candidate.length >= kNiceLength) {
        const Step step{candidate.action, candidate.length, candidate.from};
        FarArrival& far = far_.emplace_back(FarArrival{at + step.length, way});
        arrive(far.way, way.cost + command_length(step.action, step.length) + candidate.offset_cost,
               at, kind, step, 0);
      }
      reached = std::max(reached, candidate.length);
    }
  }

  void offer(std::size_t to, Kind kind, std::uint32_t cost, std::size_t from, Kind from_kind,
             const Step& step, const Arrival& way, std::size_t read_start) {
    Arrival& arrival = node(to).way[kind];
    if (cost >= arrival.cost) return;
    arrival = way;
    arrive(arrival, cost, from, from_kind, step, read_start);
    reached_ = std::max(reached_, to - base_);
  }

  // Makes `arrival`, a copy of the way at `from`, the way that `step` continues.
  void arrive(Arrival& arrival, std::uint32_t cost, std::size_t from, Kind from_kind,
              const Step& step, std::size_t read_start) const {
    arrival.cost = cost;
    arrival.previous = static_cast<std::uint32_t>(from - base_);
    arrival.previous_kind = from_kind;
    arrival.step = step;
    arrival.read_start = read_start;
    if (step.action == kSourceCopy) arrival.source_cursor = step.from + step.length;
    if (step.action == kTargetCopy) arrival.target_cursor = step.from + step.length;
  }

  // Weighs the far ways against the best way to `at`, each target byte reached counting as much
  // as a patch byte (a TargetRead's price). When a far way wins, writes it and returns where it
  // ends; otherwise forgets the far ways and returns `at`.
  std::size_t take_best_far(std::size_t at) {
    const Node& here = node(at);
    const std::uint32_t cost_here = std::min(here.way[kAfterCopy].cost, here.way[kAfterRead].cost);
    std::int64_t best_score = static_cast<std::int64_t>(at) - cost_here;
    const FarArrival* best = nullptr;
    for (const FarArrival& far : far_) {
      const std::int64_t score = static_cast<std::int64_t>(far.end) - far.way.cost;
      if (score > best_score || (score == best_score && (best == nullptr || far.end > best->end))) {
        best_score = score;
        best = &far;
      }
    }
    if (best == nullptr) {
      far_.clear();
      return at;
    }
    const FarArrival far = *best;
    far_.clear();
    write_way_to(far.way.previous + base_, far.way.previous_kind);
    out_.add(far.way.step);
    start_window(far.end, far.way, kAfterCopy);
    return far.end;
  }

  // Writes the cheapest way to `at`, which starts the next window.
  void close_window(std::size_t at) {
    const Node& last = node(at);
    const Kind kind =
        last.way[kAfterRead].cost < last.way[kAfterCopy].cost ? kAfterRead : kAfterCopy;
    const Arrival way = last.way[kind];
    write_way_to(at, kind);
    start_window(at, way, kind);
  }

  void write_way_to(std::size_t at, Kind kind) {
    steps_.clear();
    std::size_t index = at - base_;
    while (index != 0) {
      const Arrival& arrival = nodes_[index].way[kind];
      steps_.push_back(arrival.step);
      index = arrival.previous;
      kind = arrival.previous_kind;
    }
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) out_.add(*step);
  }

  void start_window(std::size_t at, const Arrival& way, Kind kind) {
    std::fill(nodes_.begin(), nodes_.begin() + static_cast<std::ptrdiff_t>(reached_ + 1), Node{});
    base_ = at;
    reached_ = 0;
    Arrival& first = nodes_[0].way[kind];
    first = way;
    first.cost = 0;
  }

  std::string_view source_;
  std::string_view target_;
  ActionWriter& out_;
  PositionTable source_table_;
  PositionTable target_table_;
  std::vector<Node> nodes_;  // the window's positions, from base_
  std::size_t base_ = 0;
  std::size_t reached_ = 0;  // the furthest window index offered a way
  std::size_t unchanged_end_ = 0;
  std::vector<Candidate> found_;
  std::size_t longest_ = 0;
  std::vector<FarArrival> far_;
  std::size_t weigh_at_ = 0;  // where the far ways are weighed
  std::vector<std::size_t> positions_;
  std::vector<Step> steps_;
};

}  // namespace

std::string encode(std::string_view source, std::string_view target) {
  std::string out(kSignature);
  append_number(out, source.size());
  append_number(out, target.size());
  append_number(out, 0);  // no metadata
  ActionWriter actions(out, target);
  Parser(source, target, actions).run();
  actions.finish();
  append_crc32(out, common::crc32_of(source));
  append_crc32(out, common::crc32_of(target));
  append_crc32(out, common::crc32_of(out));
  return out;
}

}  // namespace bps
