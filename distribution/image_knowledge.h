// What the build records of the group's image: the cartridge data that the patch
// fits, the group's copier header, and the translated image that the patch gives.
#pragma once

#include <string>
#include <string_view>

#include "distribution/layout_record.h"

namespace distribution {

/// The image with a whole patch applied as the IPS tool applies it: records in order, a gap
/// before a record filled with zero bytes, then the truncation length if there is one.
/// `patch` must have passed check_patch.
std::string apply_whole_patch(std::string image, std::string_view patch);

/// The record's image fields for the group's headered `image` and its whole `patch`.
ImageKnowledge know_image(const std::string& image, std::string_view patch);

/// One French line saying why `image` cannot be recorded (its length), or "" when it can.
std::string describe_image_fault(std::string_view name, const std::string& image);

}  // namespace distribution
