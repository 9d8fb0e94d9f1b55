// The forms in which the cartridge image that the patch fits comes: the cartridge data alone,
// or behind a 512-byte copier header. Its two lengths, the copier header and how to make one,
// where the cartridge data starts, and the refusal of any other length: every program that
// takes the image asks here, so that the image accepted is decided in this one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

/// Length of a copier header, ahead of the cartridge data in a headered image.
inline constexpr std::size_t kCopierHeaderLength = 512;
/// The unit in which a copier header counts the cartridge's length: 8 KiB.
inline constexpr std::size_t kCopierBlockLength = 8 * 1024;
/// Length of the image the patch fits, without a copier header: the cartridge data alone.
inline constexpr std::size_t kHeaderlessImageLength = 2'097'152;
/// Length of that image with its copier header.
inline constexpr std::size_t kHeaderedImageLength = kCopierHeaderLength + kHeaderlessImageLength;

/// True for the two lengths that an image of the cartridge has, with or without header.
bool has_image_length(std::int64_t length);

/// True for the length of the image with its copier header.
bool has_headered_length(std::int64_t length);

/// Where the cartridge data begins in an image of this length: after the copier header when it
/// has the headered length, else at 0 (the image is the cartridge data, or no image at all).
std::int64_t cartridge_offset(std::int64_t image_length);

/// The bytes after the copier header of an image that carries one (the group's image, the
/// translated image); empty when it is shorter than a header.
std::string_view after_copier_header(std::string_view headered_image);

/// The header that copiers write before `cartridge`: zero bytes but the first two, the
/// cartridge's length in 8 KiB blocks, least significant byte first.
std::string copier_header_for(std::string_view cartridge);

/// `image` with its copier header: as it is when it does not have the headerless length, behind
/// copier_header_for(image) when it is the cartridge data alone.
std::string headered_form(std::string image);

/// Which forms of the image a program takes.
enum class HeaderRule {
  kOptional,  ///< with or without its copier header
  kRequired,  ///< only with its copier header
};

/// One French line (no line feed) saying that the image named `name` is `length` bytes long,
/// which `rule` does not take, or "" when it takes that length.
std::string describe_length_refusal(std::string_view name, std::uint64_t length, HeaderRule rule);

}  // namespace common
