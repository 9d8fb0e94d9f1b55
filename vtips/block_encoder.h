// Cutting a difference block into IPS records.
#pragma once

#include <sys/types.h>

#include <cstdio>

#include "vtips/byte_reader.h"

namespace vtips {

/// Writes the records that put the target bytes [ofs, ofs_end) in place: run
/// records for 9 or more equal bytes where a record begins or the block ends,
/// regular records otherwise, and none beginning at the end-marker offset.
void encode_patch_block(FILE* patch_file, ByteReader& target_file, off_t ofs, off_t ofs_end);

}  // namespace vtips
