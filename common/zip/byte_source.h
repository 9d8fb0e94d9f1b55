// The bytes of an archive, read at any offset: the caller's open file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

/// Random access to a fixed number of bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// The number of bytes, taken once: every offset is checked against it.
  virtual std::uint64_t size() const = 0;
  /// Reads exactly `count` bytes at `offset`; false when they cannot all be read.
  virtual bool read_at(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

}  // namespace common
