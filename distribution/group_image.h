// The image that a translation group gives a release: taken with or without its copier
// header, and refused when the patch cannot be meant for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace distribution {

/// The header that copiers write before `cartridge`: zero bytes but the first two, the
/// cartridge's length in 8 KiB blocks, least significant byte first.
std::string copier_header_for(std::string_view cartridge);

/// `image` with its copier header: as it is when it has one, behind copier_header_for(image)
/// when it is the cartridge data alone; an image of any other length as it is, for
/// describe_group_image_fault to refuse.
std::string headered_form(std::string image);

/// One French line saying that the group's image named `name` is `length` bytes long, which is
/// neither the image's length with its copier header nor without.
std::string describe_image_length(std::string_view name, std::size_t length);

/// One French line saying why the group's image named `name`, in its headered form, cannot be
/// the image that the whole `patch` fits, or "" when it can: the patch leaves it unchanged (it
/// is already translated), the patch lengthens it beyond what its records write (its truncation
/// length is longer than the image: the image is shorter than the one the patch was made from),
/// or its length is not the image's, with or without header.
std::string describe_group_image_fault(std::string_view name, const std::string& headered,
                                       std::string_view patch);

}  // namespace distribution
