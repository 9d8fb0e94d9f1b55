#include "vtips/format.h"

#include "stream_bytes.h"

namespace vtips {

long readvalue(FILE* f, unsigned nbytes) {
  long v = 0;
  for (unsigned i = 0; i < nbytes; ++i) {
    const int byte = read_stream_byte(f);
    if (byte == EOF) return -1;
    v = v * 256 + byte;
  }
  return v;
}

void writevalue(long value, FILE* f, unsigned nbytes) {
  for (unsigned i = nbytes; i-- > 0;) {
    write_stream_byte(static_cast<int>((static_cast<unsigned long>(value) >> (8 * i)) & 0xFF), f);
  }
}

}  // namespace vtips
