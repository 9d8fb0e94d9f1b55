// The generated sample patch has the shape of the real translation patch.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/test_support.h"

namespace {

// Filled by one pass over the records.
struct RecordCounts {
  long regular = 0, runs = 0, runs_of_one = 0, regular_with_long_run = 0, adjacent = 0;
  long ff_runs = 0, zero_runs = 0;
  bool ascending = true;
};

// Reads a big-endian number starting at at, with no bounds check; the caller keeps at + width
// within the patch.
long number(const std::string& patch, size_t at, int width) {
  long value = 0;
  for (int i = 0; i < width; ++i) value = value * 256 + static_cast<uint8_t>(patch[at + i]);
  return value;
}

// Returns true once length equal bytes occur in a row. For example, "aab" with length 2 is true at
// i = 1. Data shorter than 2 bytes gives false.
bool has_equal_run(const std::string& data, size_t length) {
  size_t run = 1;
  for (size_t i = 1; i < data.size(); ++i) {
    run = data[i] == data[i - 1] ? run + 1 : 1;
    if (run >= length) return true;
  }
  return false;
}

TEST(SampleData, TranslationPatchIsShapedLikeTheRealOne) {
  const std::string patch = test_support::read_file(SAMPLE_DIR "/zozez.ips");
  ASSERT_EQ(patch.size(), 253'370u);
  ASSERT_EQ(patch.substr(0, 5), "PATCH");
  ASSERT_EQ(patch.substr(patch.size() - 3), "EOF");
  RecordCounts counts;
  size_t at = 5;
  long previous_end = -1;
  // Walks records by their sizes up to the final 3 bytes, so the end marker is found by position,
  // not by its offset value.
  while (at < patch.size() - 3) {
    const long offset = number(patch, at, 3), size = number(patch, at + 3, 2);
    at += 5;
    long length = size;
    if (size == 0) {
      length = number(patch, at, 2);
      const int value = static_cast<uint8_t>(patch[at + 2]);
      at += 3;
      ++counts.runs;
      counts.runs_of_one += length == 1;
      counts.ff_runs += value == 0xFF;
      counts.zero_runs += value == 0x00;
    } else {
      ++counts.regular;
      counts.regular_with_long_run += has_equal_run(patch.substr(at, size), 14);
      at += size;
    }
    // ascending requires each record to start at or after the previous record's end. adjacent
    // counts records that start exactly there. Because previous_end starts at -1, the first record
    // is never counted as adjacent.
    counts.ascending &= offset >= previous_end;
    counts.adjacent += offset == previous_end;
    previous_end = offset + length;
  }
  EXPECT_EQ(at, patch.size() - 3);
  EXPECT_EQ(counts.regular, 919);
  EXPECT_EQ(counts.runs, 712);
  EXPECT_EQ(counts.runs_of_one, 3);
  EXPECT_EQ(counts.ff_runs, 544);
  EXPECT_EQ(counts.zero_runs, 142);
  EXPECT_EQ(counts.regular_with_long_run, 26);
  EXPECT_EQ(counts.adjacent, 1405);
  EXPECT_TRUE(counts.ascending);
  // The last record's end.
  EXPECT_EQ(previous_end, 2'621'952);
  EXPECT_EQ(test_support::read_file(SAMPLE_DIR "/krv.smc").size(), 2'097'664u);
}

}  // namespace
