// One byte at a time on a stream, without taking the stream's lock: the tool
// has one thread, and the lock would cost more than the byte.
#pragma once

#include <cstdio>

namespace vtips {

/// The next byte of the stream (0 to 255), or EOF at its end or on a failure.
inline int read_stream_byte(FILE* stream) {
  return getc_unlocked(stream);
}

/// Writes one byte to the stream; EOF on a failure.
inline int write_stream_byte(int byte, FILE* stream) {
  return putc_unlocked(byte, stream);
}

}  // namespace vtips
