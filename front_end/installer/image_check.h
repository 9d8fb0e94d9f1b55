// Telling the player's image by its content: the checksums of its cartridge
// data against those that the program carries, and which file of the folder
// holds it, whatever its name and whether it has a copier header; or, when the
// release knows earlier versions, their translated images, which it updates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/image/image_knowledge.h"
#include "common/image/release_line.h"
#include "common/zip/inflater.h"
#include "common/zip/zip_fault.h"
#include "front_end/core/player_folder.h"
#include "front_end/installer/image_reading.h"

namespace front_end {

/// What a candidate is, for the patch.
enum class ImageKind {
  kOther,       ///< neither the image nor the translated image
  kMatching,    ///< an image of either length whose cartridge data is the one the patch fits
  kTranslated,  ///< this version's translated image itself, with or without add-ons
  kEarlier,     ///< an earlier version's translated image, with or without its copier header
};

/// What the search for the image found.
struct ImageSearch {
  ImageKind kind = ImageKind::kOther;  ///< kOther when no candidate matched
  ImageCandidate image;                ///< the candidate found; when none, the first one tried
  std::size_t earlier = 0;             ///< for kEarlier: which of the line's earlier versions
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

/// Called before each candidate after the first is read (and before each file of the folder's
/// search), so that a long search shows that it is at work.
using SearchProgress = std::function<void()>;

/// Looks for the image: `first` (the image given, else krv.smc); when nothing was given and it
/// does not match, every other file of the folder with an image's length and every zip archive,
/// in name order, until one matches. A zip archive offers its members of an image's length,
/// inflated through `inflater`. A candidate's cartridge data is hashed with CRC-32 only; the
/// SHA-1 is checked when the copy is made. Without knowledge of the image, only `first` is
/// tried, by its length. An earlier version's translated image that `line` knows (a file of its
/// length, with or without its header) is taken when it was given, else only when no image of
/// the cartridge is found in the folder: the first one in the search's order. `first`, when it
/// has none of the lengths that the search reads, is read for the CRC-32 that its refusal shows
/// unless `reads_other_lengths` is false: it is then refused from its length alone (the page,
/// where a file may be a set of gigabytes).
ImageSearch find_image(PlayerFolder& folder, const std::string& first, bool first_was_given,
                       const common::ImageKnowledge& image, const common::ReleaseLine& line,
                       common::Inflater& inflater, const SearchProgress& progress,
                       bool reads_other_lengths = true);

}  // namespace front_end
