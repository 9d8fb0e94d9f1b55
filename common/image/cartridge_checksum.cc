#include "common/image/cartridge_checksum.h"

#include <bit>
#include <cstddef>

namespace common {

namespace {

// Where the internal header of each mapping begins, and where its two numbers stand in it, each
// two bytes with the least significant first.
constexpr std::size_t kLoRomHeader = 0x7FC0;
constexpr std::size_t kHiRomHeader = 0xFFC0;
constexpr std::size_t kComplementAt = 0x1C;
constexpr std::size_t kChecksumAt = 0x1E;

std::uint32_t plain_sum(std::string_view bytes) {
  std::uint32_t sum = 0;
  for (const char byte : bytes) sum += static_cast<unsigned char>(byte);
  return sum;
}

// The sum of `bytes` mirrored up to the next power of two of their length; only its low 16 bits
// matter, so that it may wrap.
std::uint32_t mirrored_sum(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const std::size_t whole = std::bit_floor(bytes.size());
  const std::uint32_t sum = plain_sum(bytes.substr(0, whole));
  if (whole == bytes.size()) return sum;
  const std::string_view rest = bytes.substr(whole);
  std::uint32_t rest_sum = mirrored_sum(rest);
  for (std::size_t covered = std::bit_ceil(rest.size()); covered < whole; covered *= 2) {
    rest_sum *= 2;
  }
  return sum + rest_sum;
}

std::uint16_t number_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::optional<StoredChecksum> valid_header(std::string_view cartridge, CartridgeMapping mapping) {
  const std::size_t header = mapping == CartridgeMapping::kLoRom ? kLoRomHeader : kHiRomHeader;
  if (cartridge.size() < header + kChecksumAt + 2) return std::nullopt;
  const StoredChecksum stored{mapping, number_at(cartridge, header + kComplementAt),
                              number_at(cartridge, header + kChecksumAt)};
  if ((stored.complement ^ stored.checksum) != 0xFFFF) return std::nullopt;
  return stored;
}

}  // namespace

std::uint16_t cartridge_checksum(std::string_view cartridge) {
  return static_cast<std::uint16_t>(mirrored_sum(cartridge));
}

std::optional<StoredChecksum> stored_checksum(std::string_view cartridge) {
  const std::optional<StoredChecksum> lo_rom = valid_header(cartridge, CartridgeMapping::kLoRom);
  const std::optional<StoredChecksum> hi_rom = valid_header(cartridge, CartridgeMapping::kHiRom);
  if (!lo_rom || !hi_rom) return lo_rom ? lo_rom : hi_rom;
  const std::uint16_t computed = cartridge_checksum(cartridge);
  return lo_rom->checksum != computed && hi_rom->checksum == computed ? hi_rom : lo_rom;
}

}  // namespace common
