// The IPS patch format: its fixed bytes, the widths of its fields and its
// big-endian numbers. Every reader and writer of patches takes them from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ips {

/// The five bytes every patch starts with.
inline constexpr std::string_view kHeader = "PATCH";
/// The offset field value "EOF" (45 4F 46) that ends the records.
inline constexpr std::uint32_t kEndMarker = 0x454F46;
/// Width in bytes of offsets, the end marker and the truncation length.
inline constexpr unsigned kOffsetWidth = 3;
/// Width in bytes of record sizes and run counts.
inline constexpr unsigned kSizeWidth = 2;
/// The most bytes one record writes.
inline constexpr std::uint32_t kLargestSize = 0xFFFF;
/// The first offset that a record cannot name: 16 MiB.
inline constexpr std::uint32_t kOffsetLimit = std::uint32_t{1} << (8 * kOffsetWidth);

/// The `width`-byte big-endian number at `bytes`.
constexpr std::uint32_t load_big_endian(const unsigned char* bytes, unsigned width) {
  std::uint32_t value = 0;
  for (unsigned i = 0; i < width; ++i) value = value << 8 | bytes[i];
  return value;
}

/// Stores the low `width` bytes of `value` at `out`, most significant first.
constexpr void store_big_endian(std::uint32_t value, unsigned width, unsigned char* out) {
  for (unsigned i = 0; i < width; ++i) {
    out[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
  }
}

/// Appends the low `width` bytes of `value`, most significant first.
inline void append_big_endian(std::string& out, std::uint32_t value, unsigned width) {
  unsigned char bytes[4];
  store_big_endian(value, width, bytes);
  out.append(reinterpret_cast<const char*>(bytes), width);
}

}  // namespace ips
