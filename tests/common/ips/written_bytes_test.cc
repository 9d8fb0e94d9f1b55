// The bytes that a patch touches, known without applying it: each record's, a truncation's,
// merged; and the first byte that two such sets share.
#include "common/ips/written_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ips/ips_format.h"

namespace {

using ips::ByteRange;

// A patch of `records` (each already encoded) and an optional 3-byte truncation length.
std::string patch_of(const std::string& records, const std::string& tail = "") {
  // The tail follows "EOF" directly, where a reader takes three bytes as a truncation length; with
  // the default empty tail the patch has no truncation.
  return std::string(ips::kHeader) + records + "EOF" + tail;
}

// A 3-byte truncation length.
std::string cut_at(std::uint32_t length) {
  std::string tail;
  // The length is written big-endian in the offset's width, so cut_at(64) yields the three bytes
  // 00 00 40.
  ips::append_big_endian(tail, length, ips::kOffsetWidth);
  return tail;
}

// A regular record is the offset, then the data's length, then the data; regular(10, "abc")
// touches [10, 13), as the cases below expect.
std::string regular(std::uint32_t offset, const std::string& data) {
  std::string record;
  ips::append_big_endian(record, offset, ips::kOffsetWidth);
  ips::append_big_endian(record, static_cast<std::uint32_t>(data.size()), ips::kSizeWidth);
  return record + data;
}

// A size field of zero marks a run: a count follows in the same width, then the one byte to
// repeat, so run(20, 5, 'x') touches [20, 25) and a count of zero touches nothing.
std::string run(std::uint32_t offset, std::uint32_t count, char value) {
  std::string record;
  ips::append_big_endian(record, offset, ips::kOffsetWidth);
  ips::append_big_endian(record, 0, ips::kSizeWidth);
  ips::append_big_endian(record, count, ips::kSizeWidth);
  return record + value;
}

// Ranges are half-open and come back sorted and merged; a cut touches from its length to the
// image's end, and in the last case on to 152, where the record at 150 ends.
TEST(TouchedBytes, EachRecordsBytesAndTheCutMerged) {
  const struct {
    const char* name;
    std::string patch;
    std::uint64_t image_length;
    std::vector<ByteRange> touched;
  } cases[] = {
      {"no record", patch_of(""), 100, {}},
      {"one regular record", patch_of(regular(10, "abc")), 100, {{10, 13}}},
      {"a run record", patch_of(run(20, 5, 'x')), 100, {{20, 25}}},
      {"a run of no byte", patch_of(run(20, 0, 'x')), 100, {}},
      {"records out of order, one inside another",
       patch_of(regular(50, "zz") + regular(10, "abcdef") + regular(12, "q")),
       100,
       {{10, 16}, {50, 52}}},
      {"records end to end merge", patch_of(regular(10, "ab") + run(12, 3, 'x')), 100, {{10, 15}}},
      {"a cut takes the end of the image",
       patch_of(regular(10, "ab"), cut_at(64)),
       100,
       {{10, 12}, {64, 100}}},
      {"a cut past the image's end touches nothing more", patch_of("", cut_at(200)), 100, {}},
      {"a record past the end, then a cut below it",
       patch_of(regular(150, "ab"), cut_at(80)),
       100,
       {{80, 152}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto touched = ips::touched_bytes(c.patch, c.image_length);
    ASSERT_TRUE(touched);
    EXPECT_EQ(*touched, c.touched);
  }
  // A patch cut before its end marker yields no set at all, not an empty one.
  EXPECT_FALSE(ips::touched_bytes("PATCH\x00\x00\x01", 100)) << "a cut patch";
}

// Half-open ranges make {0, 10} and {10, 20} share nothing; swapping a and b must give the same
// byte, 35 in the fourth and fifth cases.
TEST(TouchedBytes, TheFirstSharedByte) {
  const struct {
    std::vector<ByteRange> a, b;
    std::optional<std::uint64_t> shared;
  } cases[] = {
      {{}, {{0, 10}}, std::nullopt},
      {{{0, 10}}, {{10, 20}}, std::nullopt},
      {{{0, 10}}, {{9, 20}}, 9},
      {{{0, 2}, {30, 40}}, {{5, 6}, {35, 36}}, 35},
      {{{5, 6}, {35, 36}}, {{0, 2}, {30, 40}}, 35},
      {{{0, 100}}, {{40, 41}, {60, 70}}, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ips::first_shared_byte(c.a, c.b), c.shared)
        << ::testing::PrintToString(c.a.size()) << " and " << c.b.size();
  }
}

}  // namespace
