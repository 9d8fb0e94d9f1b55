// What the release prints of a translated image's cartridge checksum: the sum computed over the
// cartridge data, the one its valid header stores, and one warning line when they differ.
#include "distribution/release/checksum_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/image/cartridge_checksum.h"
#include "common/image/image_form.h"

namespace {

// A headered image of 64 KiB of cartridge data whose LoROM header stores `checksum`.
std::string image_storing(std::uint16_t checksum) {
  std::string image(common::kCopierHeaderLength + 0x10000, '\x01');
  const auto put = [&image](std::size_t at, std::uint16_t value) {
    image[common::kCopierHeaderLength + at] = static_cast<char>(value & 0xFF);
    image[common::kCopierHeaderLength + at + 1] = static_cast<char>(value >> 8);
  };
  put(0x7FDC, static_cast<std::uint16_t>(~checksum));
  put(0x7FDE, checksum);
  return image;
}

TEST(ChecksumLines, TheComputedAndStoredChecksumsAndAWarningWhenTheyDiffer) {
  const std::string probe = image_storing(0);
  // The sum does not change with the header's two numbers: a checksum and its complement add up
  // to 0x1FE whatever they are.
  const std::uint16_t computed = common::cartridge_checksum(common::after_copier_header(probe));
  char hex[8], complement[8];
  std::snprintf(hex, sizeof hex, "0x%04X", computed);
  std::snprintf(complement, sizeof complement, "0x%04X", computed ^ 0xFFFFu);

  const release::ChecksumLines right =
      release::checksum_lines("the translation", image_storing(computed));
  EXPECT_EQ(right.line, std::string("Cartridge checksum of the translation: ") + hex +
                            " computed over its 65536 bytes; LoROM header: checksum " + hex +
                            ", complement " + complement);
  EXPECT_EQ(right.warning, "");

  const release::ChecksumLines wrong =
      release::checksum_lines("the translation + Police", image_storing(0x1234));
  EXPECT_EQ(wrong.warning, std::string("warning: the translation + Police: its LoROM header "
                                       "stores the checksum 0x1234, not the ") +
                               hex +
                               " of its cartridge data: flash carts and FPGA consoles may freeze "
                               "or warn");

  const release::ChecksumLines none = release::checksum_lines(
      "the translation", std::string(common::kCopierHeaderLength + 0x10000, '\x01'));
  EXPECT_EQ(none.line,
            "Cartridge checksum of the translation: 0x0000 computed over its 65536 "
            "bytes; its cartridge header stores none (no valid LoROM or HiROM header)");
  EXPECT_EQ(none.warning, "");
}

}  // namespace
