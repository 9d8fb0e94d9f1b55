// The figures of a release that its report prints and its players' note gives: the image's
// lengths from the image unit, and the sums of the group's image and of its translation as ROM
// databases list them, from the release's own files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// What the note says of the release line: its add-ons and earlier versions, and their patches
/// for emulators.
struct LineNoteFacts {
  std::string version;                        ///< this release's version; may be empty
  std::vector<std::string> add_on_labels;     ///< each add-on's label, in order (UTF-8)
  std::vector<std::string> add_on_bps;        ///< each add-on's BPS for emulators
  std::vector<std::string> earlier_versions;  ///< each earlier version, in order
  std::vector<std::string> update_bps;        ///< each one's update BPS for emulators
  std::string headerless_crc32;  ///< the plain translation's without header, as emulators show
};

/// The facts of a release.
struct ReleaseFacts {
  std::string emulator_name;          ///< the patches for emulators' name, without extension
  std::optional<ImageFacts> images;   ///< nothing when the group gave no image
  std::optional<LineNoteFacts> line;  ///< nothing when the release records no line
};

/// The facts of the release of `plan`, from the images in `staging`; nothing, after one line on
/// standard error, when one cannot be read.
std::optional<ReleaseFacts> gather_facts(const ReleasePlan& plan, const Staging& staging);

}  // namespace release
