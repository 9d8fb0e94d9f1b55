// The IPS patch format: its fixed bytes and its big-endian numbers.
#pragma once

#include <cstdio>

namespace vtips {

/// The five bytes every patch starts with.
inline constexpr char kPatchHeader[] = "PATCH";
inline constexpr int kPatchHeaderLength = 5;

/// The offset field value "EOF" (45 4F 46) that ends the records.
inline constexpr long kEndMarker = 0x454F46;

/// Width in bytes of offsets, the end marker and the truncation length.
inline constexpr unsigned kOffsetWidth = 3;
/// Width in bytes of record sizes and run counts.
inline constexpr unsigned kSizeWidth = 2;

/// Reads an nbytes-long big-endian number; -1 when the stream ends or fails first.
long readvalue(FILE* f, unsigned nbytes);

/// Writes the low nbytes bytes of value, most significant first.
void writevalue(long value, FILE* f, unsigned nbytes);

}  // namespace vtips
