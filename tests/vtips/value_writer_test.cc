// Writing the patch format's big-endian numbers to a stream.
#include "vtips/value_writer.h"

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
