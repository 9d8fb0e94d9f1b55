// The figures of a release that its report prints and its players' note gives: the image's
// lengths from the image unit, and the sums of the group's image and of its translation as ROM
// databases list them, from the release's own files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "distribution/release/release_plan.h"
#include "distribution/release/staging.h"

namespace release {

/// An image's length and sums, in upper-case hexadecimal.
struct ImageSums {
  std::uint64_t length = 0;  ///< its length in bytes
  std::string crc32;         ///< its CRC-32
  std::string md5;           ///< its MD5
  std::string sha1;          ///< its SHA-1
};

/// The length and sums of `bytes`.
ImageSums sums_of(std::string_view bytes);

/// What the release knows of the images, given the group's image.
struct ImageFacts {
  ImageSums cartridge;   ///< the group's cartridge data, without the copier header
  ImageSums translated;  ///< the plain translation, with its copier header
};

/// The facts of a release.
struct ReleaseFacts {
  std::string emulator_name;         ///< the patches for emulators' name, without extension
  std::optional<ImageFacts> images;  ///< nothing when the group gave no image
};

/// The facts of the release of `plan`, from the images in `staging`; nothing, after one line on
/// standard error, when one cannot be read.
std::optional<ReleaseFacts> gather_facts(const ReleasePlan& plan, const Staging& staging);

}  // namespace release
