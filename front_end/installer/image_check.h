// Telling the player's image by its content: the checksums of its cartridge
// data against those that the program carries, and which file of the folder
// holds it, whatever its name and whether it has a copier header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/checksums/sha1.h"
#include "common/zip/inflater.h"
#include "common/zip/zip_fault.h"
#include "distribution/layout_record.h"
#include "front_end/core/player_folder.h"
#include "front_end/installer/image_reading.h"

namespace front_end {

/// Length of an image with its 512-byte copier header.
inline constexpr std::int64_t kHeaderedImageLength = distribution::kHeaderedImageLength;
/// Length of an image without a copier header: the cartridge data alone.
inline constexpr std::int64_t kHeaderlessImageLength = distribution::kHeaderlessImageLength;

/// True for the two lengths that an image of the cartridge has.
bool has_image_length(std::int64_t length);

/// Where the cartridge data begins in an image of this length: after the header, or at 0.
std::int64_t cartridge_offset(std::int64_t image_length);

/// The CRC-32 and SHA-1 of some bytes, and how many there were.
struct Checksums {
  std::uint32_t crc32 = 0;    ///< CRC-32 of the bytes
  common::Sha1Digest sha1{};  ///< SHA-1 of the bytes
  std::int64_t length = 0;    ///< how many bytes were hashed
};

/// True when the checksums are those of the cartridge data that the patch fits.
bool is_known_cartridge(const Checksums& sums, const distribution::ImageKnowledge& image);

/// True when the checksums are those of the translated image.
bool is_translated_image(const Checksums& sums, const distribution::ImageKnowledge& image);

/// What a candidate is, for the patch.
enum class ImageKind {
  kOther,       ///< neither the image nor the translated image
  kMatching,    ///< an image of either length whose cartridge data is the one the patch fits
  kTranslated,  ///< the translated image itself
};

/// What the search for the image found.
struct ImageSearch {
  ImageKind kind = ImageKind::kOther;  ///< kOther when no candidate matched
  ImageCandidate image;                ///< the candidate found; when none, the first one tried
  NameKind first_kind = NameKind::kNothing;  ///< what bore the first name tried
  bool first_read = false;                   ///< the first candidate's bytes were read
  bool first_refused_by_length = false;  ///< the first candidate was refused from its length alone,
                                         ///< unread
  bool first_holds_no_image = false;     ///< the first name is a zip archive without a member of
                                         ///< an image's length
  std::uint32_t first_crc32 = 0;         ///< then: the CRC-32 of its cartridge data (a file of
                                         ///< another length: of all of it)
  common::ZipFault fault = common::ZipFault::kNone;  ///< why a zip archive tried gave no image
  std::string fault_name;  ///< the archive, or "archive:member", that it concerns (CP437)
};

/// Called before each candidate after the first is read, so that a long search shows that it
/// is at work.
using SearchProgress = std::function<void()>;

/// Looks for the image: `first` (the image given, else krv.smc); when nothing was given and it
/// does not match, every other file of the folder with an image's length and every zip archive,
/// in name order, until one matches. A zip archive offers its members of an image's length,
/// inflated through `inflater`. A candidate's cartridge data is hashed with CRC-32 only; the
/// SHA-1 is checked when the copy is made. Without knowledge of the image, only `first` is
/// tried, by its length. `first`, when it has neither an image's length nor the translated
/// image's, is read for the CRC-32 that its refusal shows unless `reads_other_lengths` is false:
/// it is then refused from its length alone (the page, where a file may be a set of gigabytes).
ImageSearch find_image(PlayerFolder& folder, const std::string& first, bool first_was_given,
                       const distribution::ImageKnowledge& image, common::Inflater& inflater,
                       const SearchProgress& progress, bool reads_other_lengths = true);

}  // namespace front_end
