// Menu entry 1: makes the translated image beside the user's image.
#pragma once

#include <cstdint>
#include <string>

#include "distribution/layout_record.h"
#include "front_end/core/platform.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// The only length of image that the patch fits when the distribution knows no more of it: a
/// 512-byte copier header and 2 MiB.
inline constexpr std::int32_t expected_image_size = distribution::kHeaderedImageLength;

/// Finds and checks the image (`given_image`, a CP437 name in the current folder, else
/// krv.smc), copies it under a temporary name, takes the tool and the patch out of the
/// program's own file, runs the tool on the copy, and gives the copy the name zozez.smc only
/// when it is the translated image (or, when the distribution knows no image, when the tool
/// succeeded). Holds the image's lock throughout; refuses with the bell and a message when the
/// lock is taken, when an output name leads to an input, when a file of the player's bears the
/// tool's or the patch's name, or when an old output is still there after the deletes. Keys typed
/// meanwhile are dropped when it ends.
void run_patch_action(Platform& platform, const Texts& texts, const std::string& given_image = "");

/// Copies `length` bytes from `offset` (counted from 0) of the program's own file into the
/// file `name`, one byte at a time. False when `name` ends longer than the piece: it was there
/// before, with more bytes than were written over.
bool extract_piece(Platform& platform, const Texts& texts, double offset, double length,
                   const std::string& name);

}  // namespace front_end
