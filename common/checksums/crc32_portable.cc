/*
 * Computes the reflected CRC-32 register without special instructions, eight bytes a step through
 * eight compile-time tables, then single bytes; the register goes in and comes out without
 * inversion.
 */
#include <array>

#include "common/checksums/kernels.h"

namespace common {

namespace {

// Slicing by eight: eight table look-ups per eight bytes instead of one per byte.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables make_tables() {
  Tables tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0u);
    tables[0][byte] = crc;
  }
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    for (std::size_t slice = 1; slice < tables.size(); ++slice) {
      const std::uint32_t previous = tables[slice - 1][byte];
      // tables[k][b] is byte b's effect followed by k zero bytes: one more table-0 byte step
      // applied to tables[k-1][b].
      tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  }
  return tables;
}

constexpr Tables kTables = make_tables();

std::uint32_t little_endian_word(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::uint32_t crc32_portable(std::uint32_t crc, const std::uint8_t* p, std::size_t count) {
  for (; count >= 8; count -= 8, p += 8) {
    // The register is XORed into the first four bytes; byte i of the eight lies 7 - i bytes from
    // the end, so it takes table 7 - i.
    const std::uint32_t low = crc ^ little_endian_word(p);
    const std::uint32_t high = little_endian_word(p + 4);
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
          kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
  }
  // The fewer than eight bytes left, one byte step each.
  for (; count > 0; --count, ++p) crc = (crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF];
  return crc;
}

}  // namespace common
