// Where bytes like those at a target position lie already, in the source or earlier in the
// target: the index behind SourceCopy and TargetCopy. Memory is bounded whatever the sizes: a
// table of a few slots for each key, the oldest position of a full slot group forgotten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bps {

/// Positions of a text by the first kKeyLength bytes there, in buckets of kWays slots.
class PositionTable {
 public:
  /// Bytes that make a key; a copy of fewer rarely pays for its command and offset.
  static constexpr std::size_t kKeyLength = 6;
  /// Positions kept for each key's bucket, newest first.
  static constexpr std::size_t kWays = 4;

  /// A table for about `positions` positions of `text`; memory stays below 64 MiB.
  PositionTable(std::string_view text, std::size_t positions);

  /// Remembers `at`, unless fewer than kKeyLength bytes follow it or it lies inside a run of
  /// one byte value (the run's first position stands for all of them).
  void insert(std::size_t at);

  /// Remembers every `stride`-th position of the text, and the first of every run of one byte
  /// value, in one pass that fetches each bucket ahead of its use.
  void insert_every(std::size_t stride);

  /// Starts fetching the bucket of `key` (kKeyLength bytes), which a find will soon read.
  void prefetch(const char* key) const { __builtin_prefetch(slots_.data() + bucket_of(key)); }

  /// Appends to `out` the remembered positions whose key may be that of `key` (which must have
  /// kKeyLength bytes): candidates only, the caller measures each match.
  void find(const char* key, std::vector<std::size_t>& out) const;

 private:
  std::size_t bucket_of(const char* key) const;
  void put(std::size_t bucket, std::size_t at);

  std::string_view text_;
  unsigned shift_;                    // 64 minus the bucket count's bits
  std::vector<std::uint64_t> slots_;  // for each slot, a position and its key's check
};

/// How many bytes from `a` equal those from `b`, at most `limit`.
std::size_t common_length(const char* a, const char* b, std::size_t limit);

}  // namespace bps
