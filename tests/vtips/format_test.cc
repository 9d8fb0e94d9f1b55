// The big-endian number routines of the patch format.
#include "vtips/format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vtips {
namespace {

// An in-memory stream over bytes, closed at the end of the scope.
struct MemoryStream {
  explicit MemoryStream(const std::string& bytes) {
    file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
  }
  ~MemoryStream() { std::fclose(file); }
  std::string all() {
    std::fflush(file);
    std::rewind(file);
    std::string out;
    for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<char>(c));
    return out;
  }
  FILE* file;
};

TEST(ReadValue, ReadsBigEndianNumbersOrMinusOneWhenShort) {
  struct Case {
    std::string bytes;
    unsigned nbytes;
    long expected;
    long left_over;  // bytes still in the stream afterwards
  } cases[] = {
      {std::string("\x01\x02\x03", 3), 3, 0x010203, 0},
      {std::string("\xFF\xFF\xFF\x00", 4), 3, 0xFFFFFF, 1},
      {std::string("\x45\x4F\x46", 3), 3, 0x454F46, 0},
      {std::string("\x00\x00", 2), 2, 0, 0},
      {std::string("\xAB", 1), 1, 0xAB, 0},
      {std::string("\x01\x02", 2), 3, -1, 0},  // ends early: the two bytes are consumed
      {std::string(), 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nbytes " << c.nbytes << ", " << c.bytes.size() << " bytes");
    MemoryStream stream(c.bytes);
    EXPECT_EQ(readvalue(stream.file, c.nbytes), c.expected);
    long rest = 0;
    while (std::fgetc(stream.file) != EOF) ++rest;
    EXPECT_EQ(rest, c.left_over);
  }
}

TEST(WriteValue, WritesTheLowBytesMostSignificantFirst) {
  struct Case {
    long value;
    unsigned nbytes;
    std::string expected;
  } cases[] = {
      {0x454F46, 3, "EOF"},
      {0x1000000, 3, std::string("\x00\x00\x00", 3)},  // higher bits are dropped
      {0x123456, 2, "\x34\x56"},
      {0xFFFF, 2, "\xFF\xFF"},
      {0x41, 1, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    MemoryStream stream("");
    writevalue(c.value, stream.file, c.nbytes);
    EXPECT_EQ(stream.all(), c.expected);
  }
}

}  // namespace
}  // namespace vtips
