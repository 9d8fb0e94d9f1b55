// A patch's records walked through, without applying them, to know that the
// patch is whole before the target is touched.
#pragma once

#include <sys/types.h>

#include <cstdio>

namespace vtips {

/// What walking a patch's records found.
enum class PatchShape {
  kWhole,          ///< records, the end marker, then at most 3 bytes
  kCut,            ///< the patch ends before its end marker, between records or inside one
  kTrailingBytes,  ///< 4 bytes or more after the end marker
  kReadFailed,     ///< a read failed; error_number tells why
};

/// The outcome of a walk.
struct PatchWalk {
  PatchShape shape = PatchShape::kWhole;  ///< what was found
  int error_number = 0;                   ///< for kReadFailed, the errno
};

/// Walks the records of the patch open as stream, from offset start (just past
/// the header) up to the end marker and what follows it. It reads the file
/// with positioned reads of its own and skips the records' data unread.
PatchWalk walk_patch(FILE* stream, off_t start);

}  // namespace vtips
