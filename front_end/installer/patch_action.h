// Menu entry 1: makes the translated image beside the user's image.
#pragma once

#include <cstdint>
#include <string>

#include "front_end/core/platform.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// The only length of image that the patch fits: a 512-byte copier header and 2 MiB.
inline constexpr std::int32_t expected_image_size = 2'097'664;

/// Checks the image, copies it, takes the tool and the patch out of the distribution
/// file, runs the tool on the copy and deletes the temporary files. Holds the image's lock
/// throughout; refuses with the bell and a message when the lock is taken, when an output name
/// leads to an input, or when an old output is still there after the deletes.
void run_patch_action(Platform& platform, const Texts& texts);

/// Copies `length` bytes from `offset` (counted from 0) of the distribution file into the
/// file `name`, one byte at a time. False when `name` ends longer than the piece: it was there
/// before, with more bytes than were written over.
bool extract_piece(Platform& platform, const Texts& texts, double offset, double length,
                   const std::string& name);

}  // namespace front_end
