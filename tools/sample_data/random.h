// A small deterministic pseudo-random generator, so that sample files are the same everywhere.
#pragma once

#include <cstdint>

namespace sample_data {

/// splitmix64: tiny, fast and identical on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  /// The next 64 random bits.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  /// A number from low to high, both included.
  long between(long low, long high) {
    return low + static_cast<long>(next() % static_cast<uint64_t>(high - low + 1));
  }

  /// A random byte.
  uint8_t byte() { return static_cast<uint8_t>(next() >> 56); }

 private:
  uint64_t state_;
};

}  // namespace sample_data
