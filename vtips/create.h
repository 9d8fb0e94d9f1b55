// Creating an IPS patch that turns each source file into the target file.
#pragma once

namespace vtips {

/// Writes patch_filename so that it turns each of the source_nfiles source
/// files into the target file; 0 on success, 1 on a failure it has reported.
int create_patch(const char* patch_filename, unsigned source_nfiles,
                 const char* const* source_filename, const char* target_filename);

}  // namespace vtips
