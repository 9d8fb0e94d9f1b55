// The checksums against published test vectors, whole and in pieces.
#include <gtest/gtest.h>

#include <string>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"

namespace common {
namespace {

// The empty input gives CRC-32 0, "123456789" gives the CRC-32 check value 0xCBF43926, and the
// million 'a's run SHA-1 over many blocks.
TEST(ChecksumsTest, KnownVectors) {
  const struct {
    std::string bytes;
    std::uint32_t crc32;
    const char* sha1;
  } cases[] = {
      {"", 0x00000000, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", 0x352441C2, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"123456789", 0xCBF43926, "f7c3bc1d808e04732adf679965ccc34ca7ae3441"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 0x171A3F5F,
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1'000'000, 'a'), 0xDC25BFBC, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : cases) {
    // Only the first 20 characters go into the trace, so the million-byte case does not flood a
    // failure message.
    SCOPED_TRACE(c.bytes.substr(0, 20));
    EXPECT_EQ(crc32_of(c.bytes), c.crc32);
    EXPECT_EQ(hex_of(sha1_of(c.bytes)), c.sha1);
  }
}

// Pieces of every size give the digest of the whole: the block boundaries are handled.
TEST(ChecksumsTest, PiecesGiveTheDigestOfTheWhole) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + i / 13);
  // 55 is the longest tail that SHA-1 pads within one 64-byte block (55 + 1 + 8 = 64); 63, 64 and
  // 65 sit on both sides of the block size.
  for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 200u}) {
    SCOPED_TRACE(piece);
    Crc32 crc;
    Sha1 sha1;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // substr stops at the end, so the last piece may be shorter: with 63, fifteen pieces make
      // 945 bytes and the sixteenth holds 55.
      crc.update(std::string_view(bytes).substr(at, piece));
      sha1.update(std::string_view(bytes).substr(at, piece));
    }
    EXPECT_EQ(crc.value(), crc32_of(bytes));
    EXPECT_EQ(sha1.finish(), sha1_of(bytes));
  }
}

}  // namespace
}  // namespace common
