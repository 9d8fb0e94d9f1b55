#include "vtips/value_writer.h"

#include "stream_bytes.h"

namespace vtips {

void writevalue(long value, FILE* f, unsigned nbytes) {
  unsigned char bytes[4];
  ips::store_big_endian(static_cast<std::uint32_t>(value), nbytes, bytes);
  for (unsigned i = 0; i < nbytes; ++i) write_stream_byte(bytes[i], f);
}

}  // namespace vtips
