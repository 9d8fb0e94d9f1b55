// What a release says of the checksum in a translated image's cartridge header: flash carts and
// FPGA consoles check it, and freeze or warn when a patch changed the data without mending it.
#pragma once

#include <string>
#include <string_view>

namespace release {

/// What the release prints of one image's cartridge checksum.
struct ChecksumLines {
  std::string line;     ///< the checksum computed over the cartridge data, and the stored one
  std::string warning;  ///< one line when the stored checksum is not the computed one, or ""
};

/// The lines for the image called `name`, with its copier header: the 16-bit sum of its
/// cartridge data as emulators compute it, the checksum and complement of its LoROM or HiROM
/// header (whichever is valid), and a warning when they differ.
ChecksumLines checksum_lines(const std::string& name, std::string_view headered);

}  // namespace release
