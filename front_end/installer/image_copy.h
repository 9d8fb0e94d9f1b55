// The copy that the tool patches, made by the front end itself in one read of
// the image: the bytes written are the bytes hashed.
#pragma once

#include "common/image/image_knowledge.h"
#include "front_end/core/file_access.h"
#include "front_end/core/player_folder.h"
#include "front_end/installer/image_check.h"
#include "front_end/installer/image_reading.h"

namespace front_end {

/// What copying the image gave.
struct ImageCopy {
  bool whole = false;  ///< the image was there and read whole to its end
  common::ZipFault fault = common::ZipFault::kNone;  ///< why an archive's member was not
  common::Checksums cartridge;                       ///< the checksums of its cartridge data
};

/// Writes the candidate into `to` from its start: when the image is known, the stored copier
/// header and then the cartridge data (so that any dump gives the bytes of the headered one),
/// else the image as it is. An archive's member is inflated through `inflater` on the way.
/// Hashes the cartridge data on the way. Throws PlatformFailure when a write fails.
ImageCopy copy_image(PlayerFolder& folder, const ImageCandidate& candidate,
                     const common::ImageKnowledge& image, common::Inflater& inflater,
                     RandomAccessFile& to);

/// The checksums of a whole file, read in blocks.
common::Checksums checksums_of(RandomAccessFile& file);

}  // namespace front_end
