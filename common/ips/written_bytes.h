// The bytes of an image that a patch writes or cuts away, known without applying it: two patches
// meant to be applied in any choice and order must never touch the same byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ips {

/// The bytes from `begin` up to, not including, `end`.
struct ByteRange {
  std::uint64_t begin = 0;  ///< the first byte
  std::uint64_t end = 0;    ///< one past the last byte

  /// True when both hold the same bytes.
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

/// The bytes that the whole `patch` touches in an image of `image_length` bytes, in order and
/// merged: every byte that a record writes, and the bytes that its truncation length cuts off the
/// end of the image. The bytes that a record past the image's end leaves between them as zeros
/// are not counted. Nothing when the patch is not whole.
std::optional<std::vector<ByteRange>> touched_bytes(std::string_view patch,
                                                    std::uint64_t image_length);

/// The first byte that both sets of ranges hold; nothing when they share none.
std::optional<std::uint64_t> first_shared_byte(const std::vector<ByteRange>& a,
                                               const std::vector<ByteRange>& b);

}  // namespace ips
