#include "vtips/patch_walk.h"

#include "vtips/byte_reader.h"
#include "vtips/format.h"

namespace vtips {

namespace {

// At most this many bytes may follow the end marker: a truncation length.
constexpr int kMostTrailingBytes = 3;

// An n-byte big-endian number, or -1 when the file ends or fails first.
long read_number(ByteReader& reader, unsigned nbytes) {
  long value = 0;
  for (unsigned i = 0; i < nbytes; ++i) {
    const int byte = reader.get();
    if (byte == EOF) return -1;
    value = value * 256 + byte;
  }
  return value;
}

// The shape of a patch whose bytes stopped where a whole one goes on.
PatchWalk stopped(const ByteReader& reader) {
  if (reader.error_number() != 0) return {PatchShape::kReadFailed, reader.error_number()};
  return {PatchShape::kCut, 0};
}

// Counts the bytes after the end marker, up to one more than are allowed.
PatchWalk after_end_marker(ByteReader& reader) {
  int trailing = 0;
  while (trailing <= kMostTrailingBytes && reader.get() != EOF) ++trailing;
  if (reader.error_number() != 0) return {PatchShape::kReadFailed, reader.error_number()};
  return {trailing > kMostTrailingBytes ? PatchShape::kTrailingBytes : PatchShape::kWhole, 0};
}

}  // namespace

PatchWalk walk_patch(FILE* stream, off_t start) {
  ByteReader reader(stream);
  reader.seek(start);
  for (;;) {
    const long ofs = read_number(reader, kOffsetWidth);
    if (ofs == -1) return stopped(reader);
    if (ofs == kEndMarker) return after_end_marker(reader);
    const long len = read_number(reader, kSizeWidth);
    if (len == -1) return stopped(reader);
    // A run record holds its count and its value; a regular one len bytes of data.
    const long body = len == 0 ? kSizeWidth + 1 : len;
    // The last byte of the body is read, so that a body cut short is seen as a cut.
    reader.seek(reader.tell() + body - 1);
    if (reader.get() == EOF) return stopped(reader);
  }
}

}  // namespace vtips
