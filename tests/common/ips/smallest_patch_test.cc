// The smallest IPS patch made afresh from two images: each rule on a small pair, with the
// records it gives; the format's limits (the end marker's offset, 65,535 bytes a record, 16 MiB);
// every patch applied back gives its target; and no patch is larger than the best patch of
// non-overlapping records, found here by trying every layout of small pairs.
#include "common/ips/smallest_patch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/ips/memory_apply.h"
#include "common/ips/memory_source.h"
#include "common/ips/record_reader.h"

namespace {

constexpr std::uint32_t kEndMarker = ips::kEndMarker;

// One record as a patch holds it: a run has a value, a regular record its data.
struct Written {
  std::uint32_t offset;
  std::uint32_t length;
  bool run;
  std::string data;  // a run's value, once

  bool operator==(const Written&) const = default;
};

Written regular(std::uint32_t offset, std::string data) {
  return {offset, static_cast<std::uint32_t>(data.size()), false, std::move(data)};
}
Written run(std::uint32_t offset, std::uint32_t length, char value) {
  return {offset, length, true, std::string(1, value)};
}

// The records of a whole patch, in order, and its truncation length.
struct Read {
  std::vector<Written> records;
  std::optional<std::uint32_t> truncation;
};
Read read_patch(const std::string& patch) {
  Read read;
  ips::MemorySource source(patch);
  EXPECT_TRUE(ips::read_header(source));
  ips::Record record;
  while (ips::next_record(source, record) == ips::Step::kRecord) {
    read.records.push_back(
        record.is_run() ? run(record.offset, record.run_count, static_cast<char>(record.run_value))
                        : regular(record.offset, std::string(source.take(record.size))));
  }
  read.truncation = ips::read_tail(source, ips::kOffsetWidth).truncation;
  return read;
}

// The patch for the pair, which must exist and give the target back.
std::string patch_for(const std::string& source, const std::string& target) {
  const std::optional<std::string> patch = ips::smallest_patch(source, target);
  EXPECT_TRUE(patch);
  if (!patch) return "";
  const std::optional<std::string> result = ips::apply_in_memory(source, *patch);
  EXPECT_TRUE(result && *result == target) << "the patch does not give the target back";
  return *patch;
}

// `count` bytes, no two neighbours equal.
std::string varied(std::size_t count, unsigned seed = 1) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 251 + 1);
  return bytes;
}

TEST(SmallestPatch, EachRuleOnASmallPair) {
  const std::string zeros(64, '\0');
  const auto with = [&](std::size_t at, const std::string& bytes) {
    std::string target = zeros;
    return target.replace(at, bytes.size(), bytes);
  };
  const std::string ff20(20, '\xFF');
  const struct {
    const char* name;
    std::string source, target;
    std::vector<Written> records;
    std::optional<std::uint32_t> truncation;
  } cases[] = {
      {"no change: the header and the end marker alone", zeros, zeros, {}, std::nullopt},
      {"one byte", zeros, with(3, "x"), {regular(3, "x")}, std::nullopt},
      {"four equal bytes between two changes are written again",
       zeros,
       with(2, "x").replace(7, 1, "y"),
       {regular(2, std::string("x\0\0\0\0y", 6))},
       std::nullopt},
      {"six equal bytes part two records",
       zeros,
       with(2, "x").replace(9, 1, "y"),
       {regular(2, "x"), regular(9, "y")},
       std::nullopt},
      {"four new bytes of one value are a run",
       zeros,
       with(5, "QQQQ"),
       {run(5, 4, 'Q')},
       std::nullopt},
      {"three are cheaper as data", zeros, with(5, "QQQ"), {regular(5, "QQQ")}, std::nullopt},
      {"a run goes on over the source's own equal bytes",
       std::string(30, 'Q'),
       std::string(10, 'Z') + std::string(30, 'Q').replace(0, 10, std::string(10, 'Z')),
       {run(0, 20, 'Z'), run(20, 20, 'Q')},
       std::nullopt},
      {"other bytes between two runs of one value lie over one run",
       zeros,
       with(0, ff20 + "x" + ff20),
       {run(0, 41, '\xFF'), regular(20, "x")},
       std::nullopt},
      {"a target longer than the source: every byte past its end, zeros too",
       "abc",
       "abc" + std::string(20, '\0') + "d",
       {run(3, 20, '\0'), regular(23, "d")},
       std::nullopt},
      {"a shorter target: its length ends the patch", zeros, zeros.substr(0, 10), {}, 10},
      {"nothing left: a length of 0", "abc", "", {}, 0},
      {"from nothing", "", "xyz", {regular(0, "xyz")}, std::nullopt},
      {"a change and a shorter target", zeros, with(2, "x").substr(0, 5), {regular(2, "x")}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = read_patch(patch_for(c.source, c.target));
    EXPECT_EQ(read.records, c.records);
    EXPECT_EQ(read.truncation, c.truncation);
  }
}

TEST(SmallestPatch, RecordsOfAtMost65535Bytes) {
  const std::string new_bytes = varied(70'000);
  Read read = read_patch(patch_for(std::string(70'000, '\0'), new_bytes));
  EXPECT_EQ(read.records, (std::vector<Written>{regular(0, new_bytes.substr(0, 65'535)),
                                                regular(65'535, new_bytes.substr(65'535))}));
  read = read_patch(patch_for(std::string(70'000, '\0'), std::string(70'000, 'A')));
  EXPECT_EQ(read.records, (std::vector<Written>{run(0, 4'465, 'A'), run(4'465, 65'535, 'A')}));
}

// No record may begin at the end marker's offset: a reader would take it for the end.
TEST(SmallestPatch, NoRecordAtTheEndMarkersOffset) {
  const std::string image(kEndMarker + 40, '\0');
  std::string target = image;
  target[kEndMarker] = 'x';
  EXPECT_EQ(read_patch(patch_for(image, target)).records,
            (std::vector<Written>{regular(kEndMarker - 1, std::string("\0x", 2))}));
  // A run from there, and a change after a long unchanged stretch ending there.
  target = image;
  target.replace(kEndMarker, 12, std::string(12, '\xAA'));
  target.replace(kEndMarker - 30, 3, "abc");
  for (const Written& record : read_patch(patch_for(image, target)).records) {
    EXPECT_NE(record.offset, kEndMarker);
  }
}

// Records begin below 16 MiB and write 65,535 bytes at most: a change past that reach, or a
// shorter target too long for the truncation length, has no patch.
TEST(SmallestPatch, TheReachOfTheFormat) {
  constexpr std::size_t kLastReached = ips::kOffsetLimit - 1 + ips::kLargestSize - 1;
  std::string image(kLastReached + 2, '\0');
  std::string target = image;
  target[kLastReached] = 'x';
  for (const Written& record : read_patch(patch_for(image, target)).records) {
    EXPECT_LT(record.offset, ips::kOffsetLimit);
  }
  target[kLastReached + 1] = 'y';
  EXPECT_FALSE(ips::smallest_patch(image, target));
  image.push_back('\0');
  EXPECT_FALSE(ips::smallest_patch(image, image.substr(0, ips::kOffsetLimit)));
  EXPECT_TRUE(ips::smallest_patch(image, image.substr(0, ips::kOffsetLimit - 1)));
}

// The size of the best patch of records that do not overlap, over every layout: each differing
// byte, and each past the source's end, in a regular record or a run.
std::size_t best_plain_size(const std::string& source, const std::string& target) {
  const std::size_t n = target.size();
  const auto required = [&](std::size_t at) {
    return at >= source.size() || source[at] != target[at];
  };
  std::vector<std::size_t> best(n + 1, SIZE_MAX);  // for the bytes from `at` on
  best[n] = 0;
  for (std::size_t at = n; at-- > 0;) {
    if (!required(at)) best[at] = best[at + 1];
    for (std::size_t end = at + 1; end <= n; ++end) {
      const bool one_value = target.find_first_not_of(target[at], at) >= end;
      const std::size_t record = std::min<std::size_t>(5 + (end - at), one_value ? 8 : SIZE_MAX);
      best[at] = std::min(best[at], record + best[end]);
    }
  }
  return 5 + best[0] + 3 + (target.size() < source.size() ? 3 : 0);
}

TEST(SmallestPatch, NoLargerThanTheBestPatchWithoutOverlaps) {
  std::mt19937 random(24);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int trial = 0; trial < 3000; ++trial) {
    // Few byte values, so that runs and equal gaps abound.
    std::string source(pick(0, 24), 'a');
    for (char& c : source) c = static_cast<char>('a' + pick(0, 2));
    std::string target = source.substr(0, pick(0, static_cast<int>(source.size())));
    target.resize(target.size() + pick(0, 8), 'a');
    for (int edits = pick(0, 6); edits > 0 && !target.empty(); --edits) {
      const int at = pick(0, static_cast<int>(target.size()) - 1);
      const int length = std::min(pick(1, 9), static_cast<int>(target.size()) - at);
      target.replace(at, length, std::string(length, static_cast<char>('a' + pick(0, 3))));
    }
    SCOPED_TRACE(::testing::Message() << '"' << source << "\" -> \"" << target << '"');
    EXPECT_LE(patch_for(source, target).size(), best_plain_size(source, target));
  }
}

}  // namespace
