// The patch file as a byte source for the record reader (common/ips/record_reader.h), read
// one of two ways.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>

#include "stream_bytes.h"
#include "vtips/byte_reader.h"

namespace vtips {

/// The patch read with positioned reads of its own, for the walk that checks it: a record's
/// data is skipped unread, its last byte excepted, so that data cut short is seen.
class PositionedSource {
 public:
  /// Reads through `reader` from its position.
  explicit PositionedSource(ByteReader& reader) : reader_(reader) {}

  /// The next byte, or -1 at the end or after a failed read.
  int get() { return reader_.get(); }

  /// Moves past count bytes; false when fewer are left or a read fails.
  bool skip(std::uint64_t count) {
    if (count == 0) return true;
    reader_.seek(reader_.tell() + static_cast<off_t>(count) - 1);
    return reader_.get() != EOF;
  }

  /// The offset of the next byte.
  std::uint64_t position() const { return static_cast<std::uint64_t>(reader_.tell()); }

  /// The errno of the first failed read, or 0.
  int error_number() const { return reader_.error_number(); }

 private:
  ByteReader& reader_;
};

/// The patch read through its stream, one byte at a time, for the apply.
class StreamSource {
 public:
  /// Reads `stream` from its position.
  explicit StreamSource(FILE* stream) : stream_(stream) {}

  /// The next byte, or -1 (EOF) at the end or after a failed read.
  int get() { return read_stream_byte(stream_); }

  /// The stream, for a record's data.
  FILE* stream() const { return stream_; }

 private:
  FILE* stream_;
};

}  // namespace vtips
