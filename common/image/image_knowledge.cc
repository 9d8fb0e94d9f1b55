/*
 * Builds the record of the expected image and compares an image's checksums with it. knowledge_of
 * hashes two things with both CRC-32 and SHA-1: the cartridge data after the copier header, and
 * the whole translated image. Each test needs the length, the CRC-32 and the SHA-1 to match
 * together.
 */
#include "common/image/image_knowledge.h"

#include <algorithm>

#include "common/checksums/crc32.h"

namespace common {

namespace {

bool same_digest(const Sha1Digest& digest, const std::uint8_t (&stored)[20]) {
  return std::equal(digest.begin(), digest.end(), stored);
}

void store_digest(const Sha1Digest& digest, std::uint8_t (&stored)[20]) {
  std::copy(digest.begin(), digest.end(), stored);
}

}  // namespace

ImageKnowledge knowledge_of(std::string_view headered_image, std::string_view translated) {
  ImageKnowledge knowledge{};
  // The record then stays all zero, with known at 0.
  if (headered_image.size() < kCopierHeaderLength) return knowledge;
  const std::string_view cartridge = after_copier_header(headered_image);
  knowledge.known = 1;
  // The group's copier header is kept byte for byte, beside the checksums of the data behind it.
  std::copy_n(headered_image.data(), kCopierHeaderLength, knowledge.header);
  knowledge.cartridge_crc32 = crc32_of(cartridge);
  store_digest(sha1_of(cartridge), knowledge.cartridge_sha1);
  knowledge.translated_length = translated.size();
  knowledge.translated_crc32 = crc32_of(translated);
  store_digest(sha1_of(translated), knowledge.translated_sha1);
  return knowledge;
}

bool is_known_cartridge(const Checksums& sums, const ImageKnowledge& image) {
  // The cartridge length is not stored in the record. It is compared with the single headerless
  // length.
  return sums.length == static_cast<std::int64_t>(kHeaderlessImageLength) &&
         sums.crc32 == image.cartridge_crc32 && same_digest(sums.sha1, image.cartridge_sha1);
}

bool is_translated_image(const Checksums& sums, const ImageKnowledge& image) {
  return static_cast<std::uint64_t>(sums.length) == image.translated_length &&
         sums.crc32 == image.translated_crc32 && same_digest(sums.sha1, image.translated_sha1);
}

}  // namespace common
