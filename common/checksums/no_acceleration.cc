// Processors without accelerated kernels (and WebAssembly): the portable ones run.
#include "common/checksums/kernels.h"

namespace common {

Crc32Kernel crc32_accelerated() {
  return nullptr;
}

Sha1Kernel sha1_accelerated() {
  return nullptr;
}

}  // namespace common
