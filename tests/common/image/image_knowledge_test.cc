// What the build records of an image, computed from the group's image and the translated one,
// and the comparisons of an image's checksums with the record: length, CRC-32 and SHA-1 must
// all agree.
#include "common/image/image_knowledge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"

namespace {

using common::Checksums;
using common::kCopierHeaderLength;

// A raw byte field of the record as a std::string, so EXPECT_EQ can compare it and print both
// sides.
std::string bytes_of(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A SHA-1 digest as a string, for comparison with the record's 20-byte fields.
std::string digest_bytes(const common::Sha1Digest& digest) {
  return std::string(digest.begin(), digest.end());
}

// Repeatable bytes from the position and the seed. The i / 253 term shifts the pattern every 253
// bytes, and the different seeds keep the header, the cartridge and the translated image apart.
std::string varied(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 31 + seed + i / 253);
  return bytes;
}

Checksums sums_of(const std::string& bytes) {
  // Field order is crc32, sha1, length, with the length taken from size().
  return {common::crc32_of(bytes), common::sha1_of(bytes), static_cast<std::int64_t>(bytes.size())};
}

TEST(ImageKnowledge, RecordsTheHeaderTheCartridgeDataAndTheTranslatedImage) {
  const std::string header = varied(kCopierHeaderLength, 1);
  const std::string cartridge = varied(100, 2);
  const std::string translated = varied(700, 3);
  // knowledge_of gets the header and the cartridge data as one image. The record keeps the first
  // kCopierHeaderLength bytes as the header and checksums only the 100 bytes after them.
  const common::ImageKnowledge known = common::knowledge_of(header + cartridge, translated);
  EXPECT_EQ(known.known, 1);
  EXPECT_EQ(bytes_of(known.header, sizeof known.header), header);
  EXPECT_EQ(known.cartridge_crc32, common::crc32_of(cartridge));
  EXPECT_EQ(bytes_of(known.cartridge_sha1, 20), digest_bytes(common::sha1_of(cartridge)));
  EXPECT_EQ(known.translated_length, translated.size());
  EXPECT_EQ(known.translated_crc32, common::crc32_of(translated));
  EXPECT_EQ(bytes_of(known.translated_sha1, 20), digest_bytes(common::sha1_of(translated)));
  // The seven reserved bytes stay zero.
  EXPECT_EQ(bytes_of(known.reserved, sizeof known.reserved), std::string(7, '\0'));
}

TEST(ImageKnowledge, AnImageShorterThanAHeaderIsNotKnown) {
  const common::ImageKnowledge known =
      common::knowledge_of(std::string(kCopierHeaderLength - 1, 'x'), "translated");
  const common::ImageKnowledge nothing{};
  // An image one byte short of a header gives a record byte-for-byte equal to a value-initialized
  // one, so known is 0 and every figure is zero.
  EXPECT_EQ(bytes_of(reinterpret_cast<const std::uint8_t*>(&known), sizeof known),
            bytes_of(reinterpret_cast<const std::uint8_t*>(&nothing), sizeof nothing));
}

// The sums with one figure changed at a time: the length, the CRC-32, the SHA-1.
std::vector<Checksums> each_figure_changed(const Checksums& sums) {
  // Three copies, each off in one figure only: length + 1, the CRC-32's top bit flipped, or the
  // last SHA-1 byte's low bit flipped.
  std::vector<Checksums> changed(3, sums);
  changed[0].length += 1;
  changed[1].crc32 ^= 0x80000000;
  changed[2].sha1[19] ^= 1;
  return changed;
}

// A matching cartridge has the headerless length; each of its three figures must agree.
TEST(ImageKnowledge, TheCartridgeAndTheTranslatedImageAreKnownByAllTheirFigures) {
  const std::string cartridge = varied(common::kHeaderlessImageLength, 4);
  const std::string translated = varied(3000, 5);
  const common::ImageKnowledge known =
      common::knowledge_of(std::string(kCopierHeaderLength, '\0') + cartridge, translated);
  const Checksums cartridge_sums = sums_of(cartridge);
  const Checksums translated_sums = sums_of(translated);
  // Each check looks only at its own part of the record, so the cartridge's sums never pass as the
  // translated image, nor the reverse.
  EXPECT_TRUE(common::is_known_cartridge(cartridge_sums, known));
  EXPECT_FALSE(common::is_known_cartridge(translated_sums, known));
  EXPECT_TRUE(common::is_translated_image(translated_sums, known));
  EXPECT_FALSE(common::is_translated_image(cartridge_sums, known));
  // Any one figure off, whether length, CRC-32 or SHA-1, is enough to refuse the match.
  for (const Checksums& changed : each_figure_changed(cartridge_sums)) {
    EXPECT_FALSE(common::is_known_cartridge(changed, known));
  }
  for (const Checksums& changed : each_figure_changed(translated_sums)) {
    EXPECT_FALSE(common::is_translated_image(changed, known));
  }
}

TEST(ImageKnowledge, NothingMatchesWhenNoImageIsKnown) {
  // With known at 0, nothing matches. That holds even for an empty translated image, whose length
  // equals the record's zero.
  const common::ImageKnowledge nothing{};
  EXPECT_FALSE(common::is_known_cartridge(
      sums_of(std::string(common::kHeaderlessImageLength, '\0')), nothing));
  EXPECT_FALSE(common::is_translated_image(sums_of(""), nothing));
}

}  // namespace
