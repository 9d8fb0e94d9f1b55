// What the build records of the image that the patch fits, as the distribution file and the
// page carry it, and the comparisons of an image's checksums with it. The record's bytes are
// part of the layout record's binary format: the assembler writes them and every installer
// reads them as they stand.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/checksums/sha1.h"
#include "common/image/image_form.h"

namespace common {

/// What the build knows of the image that the patch fits. All zero when it was given none:
/// the installer then tests the image's length only.
struct ImageKnowledge {
  std::uint64_t translated_length;  ///< length of the translated image
  std::uint32_t cartridge_crc32;    ///< CRC-32 of the cartridge data (the image without header)
  std::uint32_t translated_crc32;   ///< CRC-32 of the whole translated image
  std::uint8_t known;               ///< 1 when the fields below hold the group's image
  std::uint8_t reserved[7];
  std::uint8_t cartridge_sha1[20];           ///< SHA-1 of the cartridge data
  std::uint8_t translated_sha1[20];          ///< SHA-1 of the whole translated image
  std::uint8_t header[kCopierHeaderLength];  ///< the group's image's copier header
};
static_assert(sizeof(ImageKnowledge) == 8 + 4 + 4 + 8 + 20 + 20 + 512);

/// The record of the group's `headered_image` (with its copier header) and of `translated`, the
/// image that the patch makes of it; nothing known when the image is shorter than a header.
ImageKnowledge knowledge_of(std::string_view headered_image, std::string_view translated);

/// The CRC-32 and SHA-1 of some bytes, and how many there were.
struct Checksums {
  std::uint32_t crc32 = 0;  ///< CRC-32 of the bytes
  Sha1Digest sha1{};        ///< SHA-1 of the bytes
  std::int64_t length = 0;  ///< how many bytes were hashed
};

/// True when the checksums are those of the cartridge data that the patch fits.
bool is_known_cartridge(const Checksums& sums, const ImageKnowledge& image);

/// True when the checksums are those of the translated image.
bool is_translated_image(const Checksums& sums, const ImageKnowledge& image);

}  // namespace common
