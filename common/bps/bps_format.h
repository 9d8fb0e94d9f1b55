// The BPS patch format (byuu's, published with bsnes, public domain): its fixed bytes, its
// four actions, and its variable-length numbers. A patch is "BPS1", the source's, target's and
// metadata's sizes, the metadata, actions that write the target from start to end, then the
// CRC-32s of the source, the target and the patch before them, least significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bps {

/// The four bytes every patch starts with.
inline constexpr std::string_view kSignature = "BPS1";
/// The three CRC-32s that end a patch, four bytes each.
inline constexpr std::size_t kChecksumsLength = 12;

/// What an action does; its number is the two low bits of its command.
enum Action : unsigned {
  kSourceRead = 0,  ///< the source's bytes at the same offset as the target's
  kTargetRead = 1,  ///< bytes that follow the command in the patch
  kSourceCopy = 2,  ///< bytes from elsewhere in the source
  kTargetCopy = 3,  ///< bytes from earlier in the target, even ones the copy itself writes
};

/// Appends `value` as a variable-length number: seven bits a byte, low bits first, the last
/// byte marked by its high bit, and one taken off after each byte so that each value has one
/// spelling.
inline void append_number(std::string& out, std::uint64_t value) {
  for (;;) {
    const auto low = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
    if (value == 0) {
      out.push_back(static_cast<char>(0x80 | low));
      return;
    }
    out.push_back(static_cast<char>(low));
    --value;
  }
}

/// How many bytes append_number writes for `value`.
inline std::uint32_t number_length(std::uint64_t value) {
  std::uint32_t length = 1;
  while ((value >>= 7) != 0) {
    --value;
    ++length;
  }
  return length;
}

/// A SourceCopy's or TargetCopy's reading offset `from` as the patch writes it: the signed
/// distance from `cursor`, where the previous copy of its kind stopped reading, its sign in the
/// low bit.
inline std::uint64_t relative_offset(std::uint64_t from, std::uint64_t cursor) {
  return from < cursor ? (cursor - from) << 1 | 1 : (from - cursor) << 1;
}

/// Reads a variable-length number at `at` and moves past it; false when the bytes end first or
/// the number does not fit in 64 bits.
inline bool read_number(std::string_view bytes, std::size_t& at, std::uint64_t& value) {
  value = 0;
  std::uint64_t shift = 1;
  for (int count = 0; at < bytes.size() && count < 10; ++count) {
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    const std::uint64_t part = (byte & 0x7Fu) * shift;
    if (part / shift != (byte & 0x7Fu) || value + part < value) return false;
    value += part;
    if (byte & 0x80) return true;
    shift <<= 7;
    if (value + shift < value) return false;
    value += shift;
  }
  return false;
}

/// Appends a CRC-32 as the format stores it, least significant byte first.
inline void append_crc32(std::string& out, std::uint32_t crc) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(crc >> (8 * i)));
}

/// The CRC-32 stored at `at`, least significant byte first.
inline std::uint32_t load_crc32(std::string_view bytes, std::size_t at) {
  std::uint32_t crc = 0;
  for (int i = 3; i >= 0; --i) crc = crc << 8 | static_cast<unsigned char>(bytes[at + i]);
  return crc;
}

}  // namespace bps
