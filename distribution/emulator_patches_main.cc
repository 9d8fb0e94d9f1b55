// emulator_patches PATCH HEADERED TRANSLATED IPS BPS CARTRIDGE EXPECTED
// The patches for emulators, which load the image without its copier header: from the whole
// PATCH for the headered image HEADERED, which gives TRANSLATED, writes IPS (the same change
// for the headerless image) and BPS (a BPS patch from HEADERED's cartridge data to TRANSLATED
// without its header, carrying both CRC-32s). For the check that each patch gives the
// headerless translated image, writes HEADERED and TRANSLATED without their headers to
// CARTRIDGE and EXPECTED. Exit status 0, or 1 after one line on standard error.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/bps/bps_encoder.h"
#include "common/image/image_form.h"
#include "common/ips/headerless.h"
#include "distribution/whole_file.h"

namespace {

int fail(const std::string& line) {
  std::fprintf(stderr, "emulator_patches: %s\n", line.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: emulator_patches PATCH HEADERED TRANSLATED IPS BPS CARTRIDGE EXPECTED\n");
    return 2;
  }
  std::string inputs[3], error;
  for (int i = 0; i < 3; ++i) {
    if (!distribution::read_whole_file(argv[1 + i], inputs[i], error)) return fail(error);
  }
  const std::string& patch = inputs[0];
  const std::string_view headered = inputs[1], translated = inputs[2];
  if (headered.size() < common::kCopierHeaderLength ||
      translated.size() < common::kCopierHeaderLength) {
    return fail("an image shorter than its copier header");
  }
  const std::string_view cartridge = common::after_copier_header(headered);
  const std::string_view headerless_translated = common::after_copier_header(translated);
  const std::optional<std::string> headerless_patch = ips::smallest_without_header(
      patch, common::kCopierHeaderLength, cartridge, headerless_translated);
  if (!headerless_patch) return fail(std::string(argv[1]) + " is not a whole patch");
  const std::string bps_patch = bps::encode(cartridge, headerless_translated);
  const std::string_view outputs[] = {*headerless_patch, bps_patch, cartridge,
                                      headerless_translated};
  for (int i = 0; i < 4; ++i) {
    if (!distribution::write_file_atomically(argv[4 + i], std::string(outputs[i]),
                                             distribution::FileMode::kData, error)) {
      return fail(error);
    }
  }
  return 0;
}
