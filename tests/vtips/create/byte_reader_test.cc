// Positioned reads give the file's bytes wherever the buffer happens to stand.
#include "vtips/byte_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_support.h"
#include "vtips/stream.h"

namespace {

TEST(ByteReader, SeeksAndReadsMatchTheFileAcrossBufferEdges) {
  test_support::TempDir dir;
  std::mt19937 random(7);
  std::string content(300'000, '\0');
  for (char& byte : content) byte = static_cast<char>(random());
  test_support::write_file(dir.file("f"), content);
  vtips::Stream stream = vtips::my_fopen(dir.file("f").c_str(), "rb", nullptr);
  vtips::ByteReader reader(stream.get());

  // Long forward reads cross the buffer's end; short steps back land just
  // before it; far jumps go anywhere, the end of the file included.
  const long size = static_cast<long>(content.size());
  long offset = 0;
  for (int step = 0; step < 2'000; ++step) {
    switch (random() % 3) {
      case 0:
        offset += static_cast<long>(random() % 70'000);
        break;
      case 1:
        offset -= static_cast<long>(random() % 7);
        break;
      default:
        offset = static_cast<long>(random() % (content.size() + 10));
        break;
    }
    offset = std::clamp(offset, 0L, size + 5);
    reader.seek(offset);
    const long count = static_cast<long>(random() % 300);
    for (long i = 0; i < count; ++i) {
      const int expected =
          offset + i < size ? static_cast<unsigned char>(content[offset + i]) : EOF;
      ASSERT_EQ(reader.get(), expected) << "offset " << offset + i;
    }
    EXPECT_EQ(reader.tell(), std::min(offset + count, std::max(offset, size)));
    offset = reader.tell();
  }
}

}  // namespace
