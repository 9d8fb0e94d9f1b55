// SHA-1 as ROM databases list it beside the CRC-32 of a dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// The 20 bytes of a SHA-1 digest.
using Sha1Digest = std::array<std::uint8_t, 20>;

/// A SHA-1 computed over bytes that arrive in pieces. Where the system has a digest of its own
/// (the page's browser), the bytes are held, up to kLongestHeld, and digested whole by it;
/// beyond that, and elsewhere, they are hashed as they come, in constant memory.
class Sha1 {
 public:
  Sha1();
  /// Adds the next bytes.
  void update(const void* bytes, std::size_t count);
  /// Adds the next bytes.
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  /// The digest of every byte added; nothing may be added afterwards.
  Sha1Digest finish();

  /// The most bytes held for the system's digest.
  static constexpr std::size_t kLongestHeld = 32 * 1024 * 1024;

 private:
  /// Hashes the bytes here, block by block.
  void compress(const std::uint8_t* bytes, std::size_t count);
  /// Hashes the bytes held here, and holds no more.
  void stop_holding();

  bool holding_;                    // the bytes are held for the system's digest
  std::vector<std::uint8_t> held_;  // then: every byte so far
  std::array<std::uint32_t, 5> state_;
  std::array<std::uint8_t, 64> block_{};
  std::size_t block_used_ = 0;
  std::uint64_t total_bytes_ = 0;
};

/// The SHA-1 of some bytes.
Sha1Digest sha1_of(std::string_view bytes);

/// A digest (or any bytes) in lower-case hexadecimal, as sha1sum prints it.
std::string hex_of(std::span<const std::uint8_t> digest);

}  // namespace common
