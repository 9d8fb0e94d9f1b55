/*
 * Builds the report for one image that carries its copier header. It strips the header, sums the
 * cartridge data, and compares that sum with the checksum stored in whichever header
 * common::stored_checksum finds valid. Only the checksum is compared; the complement is printed
 * but never checked.
 */
#include "distribution/release/checksum_lines.h"

#include <cstdio>
#include <optional>

#include "common/image/cartridge_checksum.h"
#include "common/image/image_form.h"

namespace release {

namespace {

// Always gives "0x" and four upper-case digits, as in 0x00FF for 255.
std::string hex16(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

}  // namespace

ChecksumLines checksum_lines(const std::string& name, std::string_view headered) {
  const std::string_view cartridge = common::after_copier_header(headered);
  const std::uint16_t computed = common::cartridge_checksum(cartridge);
  const std::optional<common::StoredChecksum> stored = common::stored_checksum(cartridge);
  ChecksumLines lines;
  // For example: "Cartridge checksum of the translation: 0x1234 computed over its 1048576 bytes; "
  // followed by one of the two endings below.
  lines.line = "Cartridge checksum of " + name + ": " + hex16(computed) + " computed over its " +
               std::to_string(cartridge.size()) + " bytes; ";
  // Without a valid header there is nothing to compare, so the warning stays empty.
  if (!stored) {
    lines.line += "its cartridge header stores none (no valid LoROM or HiROM header)";
    return lines;
  }
  const std::string header =
      stored->mapping == common::CartridgeMapping::kLoRom ? "LoROM" : "HiROM";
  lines.line += header + " header: checksum " + hex16(stored->checksum) + ", complement " +
                hex16(stored->complement);
  if (stored->checksum != computed) {
    lines.warning = "warning: " + name + ": its " + header + " header stores the checksum " +
                    hex16(stored->checksum) + ", not the " + hex16(computed) +
                    " of its cartridge data: flash carts and FPGA consoles may freeze or warn";
  }
  return lines;
}

}  // namespace release
