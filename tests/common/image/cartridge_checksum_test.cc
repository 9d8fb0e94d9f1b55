// The cartridge's checksum as emulators compute it, on small images whose sums are worked out by
// hand, and the checksum that a LoROM or a HiROM internal header stores.
#include "common/image/cartridge_checksum.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using common::CartridgeMapping;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kLoRomHeader = 0x7FC0;
constexpr std::size_t kHiRomHeader = 0xFFC0;

// Writes a header's complement and checksum where the internal header at `header` keeps them.
void store(std::string& cartridge, std::size_t header, std::uint16_t complement,
           std::uint16_t checksum) {
  cartridge[header + 0x1C] = static_cast<char>(complement & 0xFF);
  cartridge[header + 0x1D] = static_cast<char>(complement >> 8);
  cartridge[header + 0x1E] = static_cast<char>(checksum & 0xFF);
  cartridge[header + 0x1F] = static_cast<char>(checksum >> 8);
}

// What a cartridge's maker does: a valid placeholder first (its four bytes add up as any valid
// pair does), then the sum of the whole and its complement in its place.
void seal(std::string& cartridge, std::size_t header) {
  store(cartridge, header, 0xFFFF, 0x0000);
  const std::uint16_t sum = common::cartridge_checksum(cartridge);
  store(cartridge, header, static_cast<std::uint16_t>(~sum), sum);
}

std::string varied(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 13 + i / 509);
  return bytes;
}

TEST(CartridgeChecksum, SumsEveryByteOfAPowerOfTwo) {
  // Every byte value 0 to 255 appears 256 times in 64 KiB: 256 * 32640 = 0x7F8000.
  std::string cartridge(64 * kKiB, '\0');
  for (std::size_t i = 0; i < cartridge.size(); ++i) cartridge[i] = static_cast<char>(i);
  EXPECT_EQ(common::cartridge_checksum(cartridge), 0x8000);
  EXPECT_EQ(common::cartridge_checksum(""), 0);
}

// Past the largest power of two, each byte counts as often as its part is repeated up to the next
// power of two: a single marked byte in each part shows how often.
TEST(CartridgeChecksum, RepeatsThePartPastTheLargestPowerOfTwo) {
  const struct {
    const char* name;
    std::size_t length;
    std::size_t marked_at;
    std::uint16_t sum;  // 0x10 at offset 0 counts once, plus the marked byte's 1 as often as it
                        // counts
  } cases[] = {
      {"32 + 16 KiB: the last 16 KiB twice", 48 * kKiB, 40 * kKiB, 0x10 + 2},
      {"32 + 8 KiB: the last 8 KiB four times", 40 * kKiB, 33 * kKiB, 0x10 + 4},
      {"32 + 16 + 8 KiB: 16 KiB once", 56 * kKiB, 32 * kKiB, 0x10 + 1},
      {"32 + 16 + 8 KiB: the last 8 KiB twice", 56 * kKiB, 50 * kKiB, 0x10 + 2},
      {"32 KiB + 1 byte: that byte 32768 times", 32 * kKiB + 1, 32 * kKiB, 0x10 + 0x8000},
      {"a byte of the power of two counts once", 40 * kKiB, 31 * kKiB, 0x10 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string cartridge(c.length, '\0');
    cartridge[0] = 0x10;
    cartridge[c.marked_at] = 1;
    EXPECT_EQ(common::cartridge_checksum(cartridge), c.sum);
  }
}

TEST(CartridgeChecksum, AsLargeAsTheTranslatedImage) {
  // 2 MiB of 0x01 and 512 KiB of 0x02 repeated four times: 0x200000 + 4 * 0x100000, 16 bits.
  std::string cartridge(2048 * kKiB, '\x01');
  cartridge.append(512 * kKiB, '\x02');
  EXPECT_EQ(common::cartridge_checksum(cartridge), 0x0000);
  cartridge[2048 * kKiB] = 0x03;  // one more, four times
  EXPECT_EQ(common::cartridge_checksum(cartridge), 0x0004);
}

TEST(CartridgeChecksum, ReadsALoRomHeader) {
  std::string cartridge = varied(128 * kKiB);
  store(cartridge, kHiRomHeader, 0x1234, 0x1234);  // not a valid pair
  seal(cartridge, kLoRomHeader);
  const std::optional<common::StoredChecksum> stored = common::stored_checksum(cartridge);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->mapping, CartridgeMapping::kLoRom);
  EXPECT_EQ(stored->checksum, common::cartridge_checksum(cartridge));
  EXPECT_EQ(stored->complement, static_cast<std::uint16_t>(~stored->checksum));
}

TEST(CartridgeChecksum, ReadsAHiRomHeader) {
  std::string cartridge = varied(96 * kKiB);  // not a power of two either
  store(cartridge, kLoRomHeader, 0x0000, 0x0000);
  seal(cartridge, kHiRomHeader);
  const std::optional<common::StoredChecksum> stored = common::stored_checksum(cartridge);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->mapping, CartridgeMapping::kHiRom);
  EXPECT_EQ(stored->checksum, common::cartridge_checksum(cartridge));
  EXPECT_EQ(cartridge.substr(kHiRomHeader + 0x1C, 4),
            std::string({static_cast<char>(~stored->checksum & 0xFF),
                         static_cast<char>(~stored->checksum >> 8 & 0xFF),
                         static_cast<char>(stored->checksum & 0xFF),
                         static_cast<char>(stored->checksum >> 8)}));
}

TEST(CartridgeChecksum, NoValidHeaderGivesNothing) {
  std::string cartridge = varied(64 * kKiB);
  store(cartridge, kLoRomHeader, 0xABCD, 0x5433);  // one bit away from a valid pair
  store(cartridge, kHiRomHeader, 0xFFFF, 0xFFFF);
  EXPECT_FALSE(common::stored_checksum(cartridge));
  // Too short to hold the LoROM header's checksum, and so the HiROM one's.
  EXPECT_FALSE(common::stored_checksum(std::string(kLoRomHeader + 0x1F, '\xFF')));
  EXPECT_FALSE(common::stored_checksum(""));
}

TEST(CartridgeChecksum, OfTwoValidHeadersTheOneThatHoldsTheSum) {
  std::string cartridge = varied(64 * kKiB);
  store(cartridge, kLoRomHeader, 0x00FF, 0xFF00);
  seal(cartridge, kHiRomHeader);
  std::optional<common::StoredChecksum> stored = common::stored_checksum(cartridge);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->mapping, CartridgeMapping::kHiRom);

  // Neither holds the sum: the LoROM header's.
  store(cartridge, kHiRomHeader, 0xF0F0, 0x0F0F);
  stored = common::stored_checksum(cartridge);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->mapping, CartridgeMapping::kLoRom);
  EXPECT_EQ(stored->checksum, 0xFF00);
  EXPECT_EQ(stored->complement, 0x00FF);
}

}  // namespace
