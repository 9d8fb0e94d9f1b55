// The IPS patch format: its fixed bytes, the widths of its fields, its big-endian numbers, a
// record's head and where a record may begin. Every reader and writer of patches takes them from
// here.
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

/// One record's head, as a patch gives it.
struct Record {
  std::uint32_t offset = 0;     ///< where it writes in the target
  std::uint32_t size = 0;       ///< a regular record's data bytes, which follow the head; 0: a run
  std::uint32_t run_count = 0;  ///< how many bytes a run record writes
  std::uint8_t run_value = 0;   ///< the byte a run record repeats

  /// True for a run record: a count and a value instead of data.
  constexpr bool is_run() const { return size == 0; }
  /// How many bytes the record writes.
  constexpr std::uint32_t length() const { return is_run() ? run_count : size; }
  /// One past the last byte the record writes.
  constexpr std::uint32_t end() const { return offset + length(); }
};

/// The longest head: a run record's offset, size 0, count and value.
inline constexpr unsigned kLongestHead = kOffsetWidth + 2 * kSizeWidth + 1;

/// Stores the record's head at `out` (room for kLongestHead bytes): its offset and size, then a
/// run record's count and value; returns how many bytes it took. A regular record's data follows.
constexpr unsigned store_head(const Record& record, unsigned char* out) {
  store_big_endian(record.offset, kOffsetWidth, out);
  store_big_endian(record.size, kSizeWidth, out + kOffsetWidth);
  if (!record.is_run()) return kOffsetWidth + kSizeWidth;
  store_big_endian(record.run_count, kSizeWidth, out + kOffsetWidth + kSizeWidth);
  out[kOffsetWidth + 2 * kSizeWidth] = record.run_value;
  return kLongestHead;
}

// A reader takes the offset field kEndMarker for the end marker: no record can begin there. A
// writer moves a record that would begin there to the byte before, which it then writes again,
// or lets the record before it end one byte later.

/// Where a record meant to begin at `offset` begins: the byte before the end marker's offset
/// instead of that offset.
constexpr std::uint32_t record_start(std::uint32_t offset) {
  return offset == kEndMarker ? kEndMarker - 1 : offset;
}

/// Where a record meant to end at `end` ends when the next one begins there: one byte later when
/// the next would begin at the end marker's offset.
constexpr std::uint32_t record_end(std::uint32_t end) {
  return end == kEndMarker ? kEndMarker + 1 : end;
}

}  // namespace ips
