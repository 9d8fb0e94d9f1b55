// Telling the player's image by its content: the checksums of its cartridge
// data against those that the distribution carries, and which file of the
// folder holds it, whatever its name and whether it has a copier header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/checksums/sha1.h"
#include "distribution/layout_record.h"
#include "front_end/core/platform.h"

namespace front_end {

/// Length of an image with its 512-byte copier header.
inline constexpr std::int64_t kHeaderedImageLength = distribution::kHeaderedImageLength;
/// Length of an image without a copier header: the cartridge data alone.
inline constexpr std::int64_t kHeaderlessImageLength = distribution::kHeaderlessImageLength;

/// Where the cartridge data begins in an image of this length: after the header, or at 0.
std::int64_t cartridge_offset(std::int64_t image_length);

/// The CRC-32 and SHA-1 of some bytes of a file, and how many there were.
struct Checksums {
  std::uint32_t crc32 = 0;    ///< CRC-32 of the bytes
  common::Sha1Digest sha1{};  ///< SHA-1 of the bytes
  std::int64_t length = 0;    ///< how many bytes were hashed
};

/// The checksums of the open file `number` from the 0-based offset `from` to its end, read in
/// blocks so that memory stays small whatever the file's length.
Checksums checksums_of_open_file(Platform& platform, int number, std::int64_t from);

/// What a file of the folder is, for the patch.
enum class ImageKind {
  kMissing,     ///< nothing bears the name, or it is no regular file
  kOther,       ///< a file that is neither the image nor the translated image
  kMatching,    ///< an image of either length whose cartridge data is the one the patch fits
  kTranslated,  ///< the translated image itself
};

/// What check_image found.
struct ImageCheck {
  ImageKind kind = ImageKind::kMissing;  ///< what the file is
  std::uint32_t cartridge_crc32 = 0;     ///< CRC-32 of its cartridge data (a file of another
                                         ///< length: of all of it); 0 when missing
};

/// Looks at a file of the current folder (CP437 name) against what the distribution knows. It
/// is opened under `number` only for the reading, and created when missing never.
ImageCheck check_image(Platform& platform, std::string_view name,
                       const distribution::ImageKnowledge& image, int number);

/// The image that the patch action works on.
struct FoundImage {
  std::string name;  ///< the file chosen; when none matches, the one looked at first
  ImageCheck check;  ///< what that file is
};

/// Looks at `first` (the image given to the program, else krv.smc); when it is missing or does
/// not match, at every other file of the folder with an image's length, in name order, until
/// one matches, leaving out the names in `not_images` (the installer's own outputs). Only files
/// of those two lengths are read.
FoundImage find_image(Platform& platform, const std::string& first,
                      const distribution::ImageKnowledge& image, int number,
                      const std::vector<std::string>& not_images);

}  // namespace front_end
