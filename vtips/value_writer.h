// Writing the IPS format's big-endian numbers to a stream; the format itself is
// common/ips/ips_format.h.
#pragma once

#include <cstdio>

#include "common/ips/ips_format.h"

namespace vtips {

/// Writes the low nbytes bytes of value, most significant first.
void writevalue(long value, FILE* f, unsigned nbytes);

}  // namespace vtips
