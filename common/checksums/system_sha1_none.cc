// Linux and Windows: the kernels of this folder are the fastest SHA-1 there is.
#include "common/checksums/system_sha1.h"

namespace common {

bool system_sha1_available() {
  return false;
}

bool system_sha1(const std::uint8_t*, std::size_t, Sha1Digest&) {
  return false;
}

}  // namespace common
