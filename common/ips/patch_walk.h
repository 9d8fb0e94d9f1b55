// A patch's records walked through without applying them, to know before
// anything is written whether the patch is whole, and what it reaches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "common/ips/record_reader.h"

namespace ips {

/// What is wrong with a patch, if anything.
enum class PatchFault {
  kNone,           ///< a whole patch
  kNotAPatch,      ///< no "PATCH" header
  kNoEndMarker,    ///< ends between records, before "EOF"
  kCutRecordHead,  ///< ends inside a record's offset or size (or inside "EOF")
  kCutRecordData,  ///< ends inside a regular record's data
  kCutRun,         ///< ends inside a run record's count or value
  kTrailingBytes,  ///< after "EOF", bytes that the rule asked for does not allow
  kReadFailed,     ///< a read failed; error_number tells why
};

/// Which bytes may follow the end marker.
enum class TailRule {
  /// Up to three, as the IPS tool reads them: one or two mean no truncation.
  kAtMostThree,
  /// Nothing, or exactly a 3-byte truncation length: what a release ships. No real patch has
  /// one or two, and a release may not ship bytes that tools read differently.
  kNothingOrTruncation,
};

/// What a walk found.
struct PatchWalk {
  PatchFault fault = PatchFault::kNone;  ///< kNone for a whole patch
  std::uint64_t offset = 0;  ///< where the fault lies: the cut record's start, the end of the
                             ///< file, or the first byte after "EOF"
  std::uint64_t trailing_bytes = 0;  ///< how many bytes follow "EOF" (counted up to 4 under
                                     ///< kAtMostThree)
  std::uint64_t records = 0;         ///< how many records it holds
  std::uint32_t reach = 0;           ///< one past the last byte that any record writes
  std::optional<std::uint32_t> truncation{};  ///< the truncation length, when it has one
  int error_number = 0;                       ///< for kReadFailed, the errno
};

/// Walks the whole patch from its first byte (the header) to its last. Regular records' data
/// is skipped unread.
template <class Source>
PatchWalk walk_patch(Source& source, TailRule rule) {
  PatchWalk walk;
  // The walk stops with `fault` at `offset`, unless the bytes stopped because a read failed.
  const auto stop = [&](PatchFault fault, std::uint64_t offset) {
    walk.error_number = source.error_number();
    walk.fault = walk.error_number != 0 ? PatchFault::kReadFailed : fault;
    walk.offset = offset;
    return walk;
  };
  if (!read_header(source)) return stop(PatchFault::kNotAPatch, 0);
  for (;;) {
    const std::uint64_t start = source.position();
    Record record;
    switch (next_record(source, record)) {
      case Step::kEnded:
        return stop(PatchFault::kNoEndMarker, start);
      case Step::kCutHead:
        return stop(PatchFault::kCutRecordHead, start);
      case Step::kCutRun:
        return stop(PatchFault::kCutRun, start);
      case Step::kRecord:
        if (!record.is_run() && !source.skip(record.size)) {
          return stop(PatchFault::kCutRecordData, start);
        }
        ++walk.records;
        walk.reach = std::max(walk.reach, record.end());
        continue;
      case Step::kEndMarker:
        break;
    }
    break;
  }
  const std::uint64_t after_end_marker = source.position();
  const bool at_most_three = rule == TailRule::kAtMostThree;
  // Under the tool's rule a fourth byte is already too many: nothing further is read.
  const Tail tail = read_tail(
      source, at_most_three ? kOffsetWidth + 1 : std::numeric_limits<std::uint64_t>::max());
  walk.trailing_bytes = tail.bytes;
  walk.truncation = tail.truncation;
  const bool allowed =
      at_most_three ? tail.bytes <= kOffsetWidth : tail.bytes == 0 || tail.bytes == kOffsetWidth;
  if (!allowed || source.error_number() != 0) {
    return stop(PatchFault::kTrailingBytes, after_end_marker);
  }
  return walk;
}

}  // namespace ips
