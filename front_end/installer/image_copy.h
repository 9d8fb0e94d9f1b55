// The copy that the tool patches, made by the front end itself in one read of
// the image: the bytes written are the bytes hashed.
#pragma once

#include <string_view>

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
  common::Checksums cartridge;  ///< the checksums of its bytes past its own header
};

/// Writes the candidate into `to` from its start: `header` (the copier header that the release
/// recorded, so that any dump gives the bytes of the headered one; or nothing), then its bytes
/// past the first `skip` (its own header; or none). An archive's member is inflated through
/// `inflater` on the way. Hashes the bytes past `skip` on the way (`cartridge`). Throws
/// PlatformFailure when a write fails.
ImageCopy copy_image(PlayerFolder& folder, const ImageCandidate& candidate, std::string_view header,
                     std::int64_t skip, common::Inflater& inflater, RandomAccessFile& to);

/// The checksums of a whole file, read in blocks.
common::Checksums checksums_of(RandomAccessFile& file);

}  // namespace front_end
