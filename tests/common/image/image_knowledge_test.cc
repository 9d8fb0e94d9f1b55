// What the build records of an image, computed from the group's image and the translated one,
// and the comparisons of an image's checksums with the record: length, CRC-32 and SHA-1 must
// all agree.
#include "common/image/image_knowledge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"

namespace {

using common::Checksums;
using common::kCopierHeaderLength;

std::string bytes_of(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::string digest_bytes(const common::Sha1Digest& digest) {
  return std::string(digest.begin(), digest.end());
}

std::string varied(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 31 + seed + i / 253);
  return bytes;
}

Checksums sums_of(const std::string& bytes) {
  return {common::crc32_of(bytes), common::sha1_of(bytes), static_cast<std::int64_t>(bytes.size())};
}

TEST(ImageKnowledge, RecordsTheHeaderTheCartridgeDataAndTheTranslatedImage) {
  const std::string header = varied(kCopierHeaderLength, 1);
  const std::string cartridge = varied(100, 2);
  const std::string translated = varied(700, 3);
  const common::ImageKnowledge known = common::knowledge_of(header + cartridge, translated);
  EXPECT_EQ(known.known, 1);
  EXPECT_EQ(bytes_of(known.header, sizeof known.header), header);
  EXPECT_EQ(known.cartridge_crc32, common::crc32_of(cartridge));
  EXPECT_EQ(bytes_of(known.cartridge_sha1, 20), digest_bytes(common::sha1_of(cartridge)));
  EXPECT_EQ(known.translated_length, translated.size());
  EXPECT_EQ(known.translated_crc32, common::crc32_of(translated));
  EXPECT_EQ(bytes_of(known.translated_sha1, 20), digest_bytes(common::sha1_of(translated)));
  EXPECT_EQ(bytes_of(known.reserved, sizeof known.reserved), std::string(7, '\0'));
}

TEST(ImageKnowledge, AnImageShorterThanAHeaderIsNotKnown) {
  const common::ImageKnowledge known =
      common::knowledge_of(std::string(kCopierHeaderLength - 1, 'x'), "translated");
  const common::ImageKnowledge nothing{};
  EXPECT_EQ(bytes_of(reinterpret_cast<const std::uint8_t*>(&known), sizeof known),
            bytes_of(reinterpret_cast<const std::uint8_t*>(&nothing), sizeof nothing));
}

// A matching cartridge has the headerless length; each of its three figures must agree.
TEST(ImageKnowledge, TheCartridgeAndTheTranslatedImageAreKnownByAllTheirFigures) {
  const std::string cartridge = varied(common::kHeaderlessImageLength, 4);
  const std::string translated = varied(3000, 5);
  const common::ImageKnowledge known =
      common::knowledge_of(std::string(kCopierHeaderLength, '\0') + cartridge, translated);
  const Checksums cartridge_sums = sums_of(cartridge);
  const Checksums translated_sums = sums_of(translated);
  Checksums longer = cartridge_sums;
  longer.length += 1;
  Checksums other_crc = cartridge_sums;
  other_crc.crc32 ^= 1;
  Checksums other_sha1 = cartridge_sums;
  other_sha1.sha1[19] ^= 1;
  EXPECT_TRUE(common::is_known_cartridge(cartridge_sums, known));
  EXPECT_FALSE(common::is_known_cartridge(longer, known));
  EXPECT_FALSE(common::is_known_cartridge(other_crc, known));
  EXPECT_FALSE(common::is_known_cartridge(other_sha1, known));
  EXPECT_FALSE(common::is_known_cartridge(translated_sums, known));

  Checksums translated_longer = translated_sums;
  translated_longer.length -= 1;
  Checksums translated_crc = translated_sums;
  translated_crc.crc32 ^= 0x80000000;
  Checksums translated_sha1 = translated_sums;
  translated_sha1.sha1[0] ^= 1;
  EXPECT_TRUE(common::is_translated_image(translated_sums, known));
  EXPECT_FALSE(common::is_translated_image(translated_longer, known));
  EXPECT_FALSE(common::is_translated_image(translated_crc, known));
  EXPECT_FALSE(common::is_translated_image(translated_sha1, known));
  EXPECT_FALSE(common::is_translated_image(cartridge_sums, known));
}

TEST(ImageKnowledge, NothingMatchesWhenNoImageIsKnown) {
  const common::ImageKnowledge nothing{};
  EXPECT_FALSE(common::is_known_cartridge(
      sums_of(std::string(common::kHeaderlessImageLength, '\0')), nothing));
  EXPECT_FALSE(common::is_translated_image(sums_of(""), nothing));
}

}  // namespace
