// The checksum of the cartridge data as emulators compute it, and the one that the cartridge's
// internal header stores with its complement, which an emulator compares with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

/// The 16-bit sum of every byte of the cartridge data (without copier header), as emulators
/// compute it: a length that is not a power of two counts the part past the largest power of
/// two again and again until it fills the next one (that part is itself counted in the same
/// way when its own length is not a power of two).
std::uint16_t cartridge_checksum(std::string_view cartridge);

/// Where in the cartridge data its internal header stands.
enum class CartridgeMapping {
  kLoRom,  ///< at 0x7FC0
  kHiRom,  ///< at 0xFFC0
};

/// The checksum and its complement as an internal header stores them.
struct StoredChecksum {
  CartridgeMapping mapping = CartridgeMapping::kLoRom;  ///< the header they were read from
  std::uint16_t complement = 0;                         ///< the checksum's complement
  std::uint16_t checksum = 0;                           ///< the checksum
};

/// The checksum stored in the internal header of the cartridge data (without copier header):
/// the LoROM or the HiROM header's, whichever is valid (its complement XOR its checksum is
/// 0xFFFF); when both are, the one whose checksum is cartridge_checksum(cartridge), else the
/// LoROM header's. Nothing when neither is valid, or the data is too short to hold them.
std::optional<StoredChecksum> stored_checksum(std::string_view cartridge);

}  // namespace common
