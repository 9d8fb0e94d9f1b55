// What the build records of the group's image: the cartridge data that the patch
// fits, the group's copier header, and the translated image that the patch gives.
#pragma once

#include <string>
#include <string_view>

#include "distribution/layout_record.h"

namespace distribution {

/// The record's image fields for the group's headered `image` and its whole `patch` (one that
/// passed check_patch).
ImageKnowledge know_image(const std::string& image, std::string_view patch);

/// One French line saying why `image` cannot be recorded (its length), or "" when it can.
std::string describe_image_fault(std::string_view name, const std::string& image);

}  // namespace distribution
