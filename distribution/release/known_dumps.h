// The known dumps of the cartridge, from a DAT that a ROM database publishes in the Logiqx XML
// format (<datafile><game name="..."><rom name size crc md5 sha1/></game></datafile>): the
// installer names the dump that a player holds when it is not the one that the patch fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace release {

/// A dump of the cartridge that a DAT names.
struct KnownDumpEntry {
  std::string name;         ///< its game's name in the DAT (UTF-8)
  std::uint32_t crc32 = 0;  ///< the CRC-32 of its cartridge data
};

/// What a DAT gave.
struct DatReading {
  std::string fault;                  ///< one French line when it cannot be read as a DAT
  std::size_t roms = 0;               ///< how many rom entries it lists in all
  std::vector<KnownDumpEntry> dumps;  ///< its entries of the cartridge's size, in its order,
                                      ///< each CRC-32 once (its first name)
};

/// Reads the DAT named `name`, whose bytes are `bytes`, with an XML parser: the rom entries of
/// every game (or machine) whose size is the cartridge data's, without copier header, with
/// their game's name and CRC-32. A document that is not XML, or whose root is not <datafile>,
/// or that lists no entry of that size, is refused.
DatReading read_dat(std::string_view name, std::string_view bytes);

}  // namespace release
