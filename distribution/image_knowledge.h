// What the build records of the group's image: the cartridge data that the patch
// fits, the group's copier header, and the translated image that the patch gives.
#pragma once

#include <string>
#include <string_view>

#include "common/image/image_knowledge.h"

namespace distribution {

/// The record's image fields for the group's headered `image` and its whole `patch` (one that
/// passed check_patch).
common::ImageKnowledge know_image(const std::string& image, std::string_view patch);

}  // namespace distribution
