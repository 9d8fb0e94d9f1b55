// Finding where the target file differs from the source files, and where a
// run of differences ends.
#pragma once

#include <sys/types.h>

#include <span>

#include "vtips/byte_reader.h"

namespace vtips {

/// The number of matching offsets in a row that ends a difference block.
inline constexpr int kSimilarLimit = 6;

/// The first offset at or after ofs where some source file differs from the
/// target file or has ended; target_size when there is none.
off_t get_next_difference(off_t ofs, std::span<ByteReader> source_file,
                          std::span<const off_t> source_size, ByteReader& target_file,
                          off_t target_size);

/// The exclusive end of the difference block that begins at the differing
/// offset ofs: the first of similar_limit matching offsets in a row, or
/// target_size when the block reaches the end of the target or of a source.
/// A result beyond ofs_cap is returned as ofs_cap, and the scan stops as soon
/// as the result can only lie beyond it.
off_t get_difference_end(off_t ofs, int similar_limit, std::span<ByteReader> source_file,
                         std::span<const off_t> source_size, ByteReader& target_file,
                         off_t target_size, off_t ofs_cap);

}  // namespace vtips
