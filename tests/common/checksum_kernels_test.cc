// Each checksum kernel, the portable one and the processor's own, on lengths
// and alignments around its block sizes, whole and in pieces.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/checksums/kernels.h"

namespace common {
namespace {

// Bytes without a pattern that a wrong fold or schedule could still match.
std::vector<std::uint8_t> noise(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::uint32_t state = 0x12345678;
  for (auto& byte : bytes) {
    state = state * 1664525 + 1013904223;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

// The CRC-32 register bit by bit, as the polynomial defines it.
std::uint32_t crc32_bitwise(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0u);
  }
  return crc;
}

struct Crc32Case {
  const char* name;
  Crc32Kernel kernel;
};

class Crc32KernelTest : public testing::TestWithParam<Crc32Case> {
 protected:
  void SetUp() override {
    if (GetParam().kernel == nullptr) GTEST_SKIP() << "this processor has no such kernel";
  }
};

// Lengths on both sides of the 16- and 64-byte steps, from every alignment.
TEST_P(Crc32KernelTest, MatchesTheBitwiseDefinition) {
  const std::vector<std::uint8_t> bytes = noise(5000);
  for (std::size_t length : {0,  1,   7,   8,   9,   15,  16,  17,  63,  64,   65,   79,
                             80, 127, 128, 129, 191, 192, 255, 256, 257, 1000, 4096, 4109}) {
    for (std::size_t offset : {0, 1, 3, 8, 15}) {
      SCOPED_TRACE(testing::Message() << "length " << length << ", offset " << offset);
      const std::uint32_t start = static_cast<std::uint32_t>(length * 0x9E3779B9u);
      EXPECT_EQ(GetParam().kernel(start, bytes.data() + offset, length),
                crc32_bitwise(start, bytes.data() + offset, length));
    }
  }
}

// The register carried from one piece to the next gives the CRC of the whole.
TEST_P(Crc32KernelTest, PiecesGiveTheWhole) {
  const std::vector<std::uint8_t> bytes = noise(3000);
  const std::uint32_t whole = crc32_bitwise(0xFFFFFFFF, bytes.data(), bytes.size());
  for (std::size_t piece : {1, 13, 63, 64, 65, 100, 1024}) {
    SCOPED_TRACE(piece);
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      crc = GetParam().kernel(crc, bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_EQ(crc, whole);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Crc32KernelTest,
                         testing::Values(Crc32Case{"portable", &crc32_portable},
                                         Crc32Case{"accelerated", crc32_accelerated()}),
                         [](const auto& info) { return std::string(info.param.name); });

using Sha1State = std::array<std::uint32_t, 5>;

// Both SHA-1 kernels give the same state after any number of blocks, from a
// state that is not the initial one; the published vectors check the kernel in use.
TEST(Sha1KernelTest, AcceleratedMatchesPortable) {
  const Sha1Kernel accelerated = sha1_accelerated();
  if (accelerated == nullptr) GTEST_SKIP() << "this processor has no SHA-1 instructions";
  const std::vector<std::uint8_t> bytes = noise(64 * 17 + 1);
  for (std::size_t blocks : {0, 1, 2, 3, 16}) {
    for (std::size_t offset : {0, 1}) {
      SCOPED_TRACE(testing::Message() << blocks << " blocks, offset " << offset);
      Sha1State portable = {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210, 0xF0E1D2C3};
      Sha1State fast = portable;
      sha1_portable(portable.data(), bytes.data() + offset, blocks);
      accelerated(fast.data(), bytes.data() + offset, blocks);
      EXPECT_EQ(fast, portable);
    }
  }
}

}  // namespace
}  // namespace common
