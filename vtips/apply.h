// Applying an IPS patch to a file in place.
#pragma once

namespace vtips {

/// Applies the patch file to the target file in place; 0 on success, 1 on any
/// failure, which it has reported itself.
int apply_patch(const char* patch_filename, const char* target_filename);

}  // namespace vtips
