/*
 * Runs each update through one CRC-32 kernel: the accelerated one when crc32_accelerated returns
 * one, else the portable one.
 */
#include "common/checksums/crc32.h"

#include "common/checksums/kernels.h"

namespace common {

namespace {

Crc32Kernel fastest_crc32_kernel() {
  // The kernel is chosen once, on the first update, and kept for the rest of the run.
  static const Crc32Kernel kernel = [] {
    const Crc32Kernel accelerated = crc32_accelerated();
    return accelerated != nullptr ? accelerated : &crc32_portable;
  }();
  return kernel;
}

}  // namespace

void Crc32::update(const void* bytes, std::size_t count) {
  state_ = fastest_crc32_kernel()(state_, static_cast<const std::uint8_t*>(bytes), count);
}

std::uint32_t crc32_of(std::string_view bytes) {
  Crc32 crc;
  crc.update(bytes);
  return crc.value();
}

}  // namespace common
