// CRC-32 as ROM databases, zip and gzip give it (reflected, polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

/// A CRC-32 computed over bytes that arrive in pieces.
class Crc32 {
 public:
  /// Adds the next bytes.
  void update(const void* bytes, std::size_t count);
  /// Adds the next bytes.
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  /// The CRC-32 of every byte added so far; more may still be added.
  std::uint32_t value() const { return ~state_; }

 private:
  std::uint32_t state_ = 0xFFFFFFFF;
};

/// The CRC-32 of some bytes.
std::uint32_t crc32_of(std::string_view bytes);

}  // namespace common
