// The record in the front end's data that tells it where its pieces lie in the
// distribution file and, when the build was given the group's image, which image
// the patch fits and what it must give, and where the release's line lies (its
// add-ons, earlier versions and known dumps, behind the patch). The assembler
// finds the record by its marker and fills it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/image/image_knowledge.h"

namespace distribution {

/// Marks the record; it stands exactly once in the front end's program file.
inline constexpr char kLayoutMarker[16] = {'Z', 'O', 'Z', 'E', 'Z', '-', 'L', 'A',
                                           'Y', 'O', 'U', 'T', '-', 'v', '3', '\0'};

/// Index of each number in the record.
enum LayoutValue : int {
  kCounterStart = 0,  ///< starting value of the copy loop's counter: 0
  kToolBase = 1,      ///< the tool piece's offset from 0 = the front end's length
  kToolLength = 2,    ///< the tool piece's length
  kStep = 3,          ///< step of the counter and of both positions: 1
  kPatchBase = 4,     ///< the patch piece's offset from 0 = tool base + tool length
  kPatchLength = 5,   ///< the patch piece's length
  kLayoutValueCount = 6
};

/// The record as it stands in the program file: the marker, six 8-byte
/// floating-point numbers, what is known of the image, then where the release's
/// line lies (x86-64 byte order).
struct LayoutRecord {
  char marker[16];
  double values[kLayoutValueCount];
  common::ImageKnowledge image;  ///< what is known of the image (common/image)
  std::uint64_t line_base;       ///< the release line's piece: its offset, right behind the patch
  std::uint64_t line_length;     ///< its length; 0 when the release records nothing more
};
static_assert(sizeof(LayoutRecord) == 16 + 6 * 8 + sizeof(common::ImageKnowledge) + 2 * 8);
static_assert(offsetof(LayoutRecord, image) == 64);

/// The record with the given lengths, laid one piece behind the other; no image known, no line.
inline LayoutRecord make_layout(double front_end_length, double tool_length, double patch_length) {
  LayoutRecord record{};
  std::memcpy(record.marker, kLayoutMarker, sizeof record.marker);
  record.values[kCounterStart] = 0;
  record.values[kToolBase] = front_end_length;
  record.values[kToolLength] = tool_length;
  record.values[kStep] = 1;
  record.values[kPatchBase] = front_end_length + tool_length;
  record.values[kPatchLength] = patch_length;
  record.line_base = static_cast<std::uint64_t>(front_end_length + tool_length + patch_length);
  record.line_length = 0;
  return record;
}

}  // namespace distribution
