// The image that a translation group gives a release, in its headered form
// (common/image/image_form.h), refused when the patch cannot be meant for it.
#pragma once

#include <string>
#include <string_view>

namespace distribution {

/// One French line saying why the group's image named `name`, in its headered form, cannot be
/// the image that the whole `patch` fits, or "" when it can: the patch leaves it unchanged (it
/// is already translated), cuts it to its copier header or less (nothing of the cartridge would
/// be left for emulators), or lengthens it beyond what its records write (its truncation length
/// is longer than the image: the image is shorter than the one the patch was made from), or its
/// length is not the image's, with or without header.
std::string describe_group_image_fault(std::string_view name, const std::string& headered,
                                       std::string_view patch);

}  // namespace distribution
