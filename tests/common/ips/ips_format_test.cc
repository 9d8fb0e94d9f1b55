// The patch format's big-endian numbers, in memory and read from a source.
#include "common/ips/ips_format.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ips/memory_source.h"
#include "common/ips/record_reader.h"

namespace {

// append_big_endian writes the low `width` bytes of the value, most significant first, and
// load_big_endian reads them back. For example, 0x454F46 at width 3 gives the three bytes of
// "EOF".
TEST(BigEndian, StoresAndLoadsTheLowBytesMostSignificantFirst) {
  const struct {
    std::uint32_t value;
    unsigned width;
    std::string bytes;
  } cases[] = {
      {0x454F46, 3, "EOF"},
      {0xFFFFFF, 3, "\xFF\xFF\xFF"},
      {0x010203, 3, std::string("\x01\x02\x03", 3)},
      {0, 2, std::string("\x00\x00", 2)},
      {0xFFFF, 2, "\xFF\xFF"},
      {0xAB, 1, "\xAB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string out;
    ips::append_big_endian(out, c.value, c.width);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(ips::load_big_endian(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.width),
              c.value);
  }
  std::string dropped;
  // 0x1000000 needs 25 bits. Width 3 keeps the low 24 bits, which are all zero.
  ips::append_big_endian(dropped, 0x1000000, 3);
  EXPECT_EQ(dropped, std::string(3, '\0')) << "higher bits are dropped";
}

// read_number fills value from `width` bytes of the source. When it succeeds, the source stands
// just past those bytes and any extra bytes stay unread.
TEST(ReadNumber, ReadsBigEndianNumbersOrFailsWhenTheBytesEndFirst) {
  const struct {
    std::string bytes;
    unsigned width;
    bool read;
    std::uint32_t value;
    std::uint64_t position;  // where the source stands afterwards
  } cases[] = {
      {std::string("\x01\x02\x03", 3), 3, true, 0x010203, 3},
      {std::string("\xFF\xFF\xFF\x00", 4), 3, true, 0xFFFFFF, 3},
      {std::string("\x00\x00", 2), 2, true, 0, 2},
      {std::string("\x01\x02", 2), 3, false, 0, 2},  // ends early: both bytes are consumed
      {std::string(), 1, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", " << c.bytes.size() << " bytes");
    ips::MemorySource source(c.bytes);
    std::uint32_t value = 0;
    EXPECT_EQ(ips::read_number(source, c.width, value), c.read);
    // Value is checked only when the read succeeded, since nothing is expected of it after a
    // failure.
    if (c.read) {
      EXPECT_EQ(value, c.value);
    }
    // The position is checked in every case. A short source is read to its end before failing.
    EXPECT_EQ(source.position(), c.position);
  }
}

}  // namespace
