// Opening a patch to apply it: checked whole before anything is written.
#pragma once

#include <cstdio>

#include "vtips/stream.h"

namespace vtips {

/// A patch opened to be applied, known whole, positioned just past its header.
struct CheckedPatch {
  Stream named;  ///< the patch as its name opened it
  Stream copy;   ///< a copy in a temporary file when the named one is a pipe; else empty

  /// The stream to read the records from.
  FILE* records() const { return copy ? copy.get() : named.get(); }
};

/// Opens the patch and reads it through once: the header, every record whole,
/// the end marker, and at most 3 bytes after it. A patch that cannot be read
/// twice (a pipe) is copied to a temporary file on the way. False after
/// reporting what is wrong.
bool open_checked_patch(const char* patch_filename, CheckedPatch& patch);

}  // namespace vtips
