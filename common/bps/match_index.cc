#include "common/bps/match_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bps {

namespace {

// At most 2^21 buckets: 64 MiB of slots, enough for images of tens of MiB.
constexpr unsigned kMostBucketBits = 21;
// A slot holds the position + 1 in its low half, 0 when empty, and its key's check above.
constexpr std::uint64_t kPositionMask = 0xFFFFFFFF;

std::uint64_t load_key(const char* key) {
  std::uint64_t value = 0;
  std::memcpy(&value, key, PositionTable::kKeyLength);
  return value;
}

// The first four bytes of a key, kept beside its position: most other keys of a bucket differ
// in them, and are passed over without reading the text.
std::uint64_t check_of(const char* key) {
  std::uint32_t check = 0;
  std::memcpy(&check, key, sizeof check);
  return std::uint64_t{check} << 32;
}

bool one_byte_value(const char* key) {
  return std::all_of(key + 1, key + PositionTable::kKeyLength, [&](char c) { return c == *key; });
}

}  // namespace

PositionTable::PositionTable(std::string_view text, std::size_t positions) : text_(text) {
  unsigned bits = 1;
  while (bits < kMostBucketBits && (std::size_t{1} << bits) * kWays < positions) ++bits;
  shift_ = 64 - bits;
  slots_.assign((std::size_t{1} << bits) * kWays, 0);
}

std::size_t PositionTable::bucket_of(const char* key) const {
  return static_cast<std::size_t>((load_key(key) * 0x9E3779B97F4A7C15ULL) >> shift_) * kWays;
}

void PositionTable::insert(std::size_t at) {
  if (at + kKeyLength > text_.size() || at >= UINT32_MAX) return;
  const char* key = text_.data() + at;
  if (at > 0 && key[-1] == key[0] && one_byte_value(key)) return;
  put(bucket_of(key), at);
}

void PositionTable::insert_every(std::size_t stride) {
  const std::size_t end = std::min<std::size_t>(text_.size(), UINT32_MAX);
  if (end < kKeyLength) return;
  const char* text = text_.data();
  // The buckets lie far apart in memory: each is fetched kAhead positions before it is written.
  constexpr std::size_t kAhead = 16;
  struct Pending {
    std::size_t bucket, at;
  } pending[kAhead];
  std::size_t count = 0;
  for (std::size_t at = 0; at + kKeyLength <= end; ++at) {
    const char* key = text + at;
    const bool run = one_byte_value(key);
    if (run ? at > 0 && key[-1] == key[0] : at % stride != 0) continue;
    const std::size_t bucket = bucket_of(key);
    __builtin_prefetch(slots_.data() + bucket, 1);
    Pending& slot = pending[count++ % kAhead];
    if (count > kAhead) put(slot.bucket, slot.at);
    slot = {bucket, at};
  }
  for (std::size_t i = count > kAhead ? count - kAhead : 0; i < count; ++i) {
    put(pending[i % kAhead].bucket, pending[i % kAhead].at);
  }
}

void PositionTable::put(std::size_t bucket, std::size_t at) {
  std::uint64_t* slots = slots_.data() + bucket;
  for (std::size_t way = kWays - 1; way > 0; --way) slots[way] = slots[way - 1];
  slots[0] = check_of(text_.data() + at) | (at + 1);
}

void PositionTable::find(const char* key, std::vector<std::size_t>& out) const {
  const std::uint64_t* bucket = slots_.data() + bucket_of(key);
  const std::uint64_t check = check_of(key);
  for (std::size_t way = 0; way < kWays && bucket[way] != 0; ++way) {
    if ((bucket[way] & ~kPositionMask) == check) out.push_back((bucket[way] & kPositionMask) - 1);
  }
}

std::size_t common_length(const char* a, const char* b, std::size_t limit) {
  std::size_t length = 0;
  while (length + 8 <= limit) {
    std::uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) {
      // The first differing byte in memory order.
      const std::uint64_t diff = x ^ y;
      return length + static_cast<std::size_t>((std::endian::native == std::endian::little
                                                    ? std::countr_zero(diff)
                                                    : std::countl_zero(diff)) /
                                               8);
    }
    length += 8;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

}  // namespace bps
