// The bytes of an archive, read at any offset: an open file of the caller's,
// or bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

/// Bytes already in memory, which must outlive the source.
class MemoryByteSource final : public ByteSource {
 public:
  /// A source over `bytes`.
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  /// The number of bytes.
  std::uint64_t size() const override { return bytes_.size(); }
  /// Copies the bytes at `offset`; false past the end.
  bool read_at(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
    return true;
  }

 private:
  std::string_view bytes_;
};

}  // namespace common
