// Applying an IPS patch to a file in place.
#pragma once

#include <sys/types.h>

namespace vtips {

/// Applies the patch file to the target file in place; 0 on success, 1 on any
/// failure, which it has reported itself.
int apply_patch(const char* patch_filename, const char* target_filename);

/// Sets the named file's length to exactly size bytes; 0 on success, else the errno.
int truncate(const char* filename, off_t size);

}  // namespace vtips
