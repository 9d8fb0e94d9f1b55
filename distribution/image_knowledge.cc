#include "distribution/image_knowledge.h"

#include <algorithm>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"
#include "vtips/format.h"

namespace distribution {

namespace {

std::size_t big_endian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// Puts `count` bytes at `offset`, zero-filling up to it and lengthening the image as needed.
template <typename Fill>
void write_record(std::string& image, std::size_t offset, std::size_t count, Fill fill) {
  if (image.size() < offset + count) image.resize(std::max(image.size(), offset + count), '\0');
  fill(image.data() + offset);
}

}  // namespace

std::string apply_whole_patch(std::string image, std::string_view patch) {
  std::size_t at = vtips::kPatchHeaderLength;
  while (big_endian(patch, at, vtips::kOffsetWidth) != vtips::kEndMarker) {
    const std::size_t offset = big_endian(patch, at, vtips::kOffsetWidth);
    const std::size_t size = big_endian(patch, at + vtips::kOffsetWidth, vtips::kSizeWidth);
    at += vtips::kOffsetWidth + vtips::kSizeWidth;
    if (size != 0) {
      write_record(image, offset, size,
                   [&](char* to) { std::copy_n(patch.data() + at, size, to); });
      at += size;
    } else {
      const std::size_t count = big_endian(patch, at, vtips::kSizeWidth);
      const char value = patch[at + vtips::kSizeWidth];
      // A run of 0 writes nothing but still fills the gap up to its offset.
      write_record(image, offset, count, [&](char* to) { std::fill_n(to, count, value); });
      at += vtips::kSizeWidth + 1;
    }
  }
  at += vtips::kOffsetWidth;
  if (patch.size() - at == vtips::kOffsetWidth) {
    image.resize(big_endian(patch, at, vtips::kOffsetWidth), '\0');
  }
  return image;
}

ImageKnowledge know_image(const std::string& image, std::string_view patch) {
  ImageKnowledge knowledge{};
  knowledge.known = 1;
  std::copy_n(image.data(), kCopierHeaderLength, knowledge.header);
  const std::string_view cartridge = std::string_view(image).substr(kCopierHeaderLength);
  knowledge.cartridge_crc32 = common::crc32_of(cartridge);
  const common::Sha1Digest cartridge_sha1 = common::sha1_of(cartridge);
  std::copy(cartridge_sha1.begin(), cartridge_sha1.end(), knowledge.cartridge_sha1);
  const std::string translated = apply_whole_patch(image, patch);
  knowledge.translated_length = translated.size();
  knowledge.translated_crc32 = common::crc32_of(translated);
  const common::Sha1Digest translated_sha1 = common::sha1_of(translated);
  std::copy(translated_sha1.begin(), translated_sha1.end(), knowledge.translated_sha1);
  return knowledge;
}

std::string describe_image_fault(std::string_view name, const std::string& image) {
  if (image.size() == kHeaderedImageLength) return {};
  return std::string(name) + ": l'image fait " + std::to_string(image.size()) +
         " octets ; il faut l'image avec son en-tête de copieur de 512 octets, " +
         std::to_string(kHeaderedImageLength) + " octets";
}

}  // namespace distribution
