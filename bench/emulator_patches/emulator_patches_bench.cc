// The patches for emulators, one step alone, as a whole process to time:
//   emulator_patches_bench bps SOURCE TARGET PATCH    the BPS patch from SOURCE to TARGET
//   emulator_patches_bench ips SOURCE TARGET PATCH    the smallest IPS patch from SOURCE to TARGET
//   emulator_patches_bench headerless IPS IMAGE TRANSLATED PATCH
//       the release's headerless IPS for a patch of headered images: the conversion or a fresh
//       patch, whichever is smaller
//   emulator_patches_bench apply-bps PATCH SOURCE TARGET   the project's BPS decoder
// Exit status 0, or 1 after one line on standard error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "common/bps/bps_decoder.h"
#include "common/bps/bps_encoder.h"
#include "common/image/image_form.h"
#include "common/ips/headerless.h"
#include "common/ips/smallest_patch.h"

namespace {

bool read_file(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && in.is_open();
}

int fail(const char* message) {
  std::fprintf(stderr, "emulator_patches_bench: %s\n", message);
  return 1;
}

bool is(const char* mode, const char* name) {
  return std::strcmp(mode, name) == 0;
}

std::optional<std::string> make(const char* mode, const std::string& first,
                                const std::string& second, const std::string& third) {
  if (is(mode, "bps")) return bps::encode(first, second);
  if (is(mode, "ips")) return ips::smallest_patch(first, second);
  if (is(mode, "headerless")) {
    return ips::smallest_without_header(first, common::kCopierHeaderLength,
                                        common::after_copier_header(second),
                                        common::after_copier_header(third));
  }
  bps::Decoded decoded = bps::decode(first, second);
  if (decoded.fault != bps::DecodeFault::kNone) return std::nullopt;
  return std::move(decoded.target);
}

}  // namespace

int main(int argc, char** argv) {
  const bool three_inputs = argc == 6 && is(argv[1], "headerless");
  const bool two_inputs =
      argc == 5 && (is(argv[1], "bps") || is(argv[1], "ips") || is(argv[1], "apply-bps"));
  if (!three_inputs && !two_inputs) {
    std::fprintf(stderr,
                 "usage: emulator_patches_bench bps|ips SOURCE TARGET PATCH\n"
                 "       emulator_patches_bench headerless IPS IMAGE TRANSLATED PATCH\n"
                 "       emulator_patches_bench apply-bps PATCH SOURCE TARGET\n");
    return 2;
  }
  std::string first, second, third;
  if (!read_file(argv[2], first) || !read_file(argv[3], second) ||
      (three_inputs && !read_file(argv[4], third))) {
    return fail("cannot read the inputs");
  }
  const std::optional<std::string> output = make(argv[1], first, second, third);
  if (!output) return fail("no output: the patch does not fit or no IPS reaches every change");
  const char* path = argv[argc - 1];
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(output->data(), static_cast<std::streamsize>(output->size()));
  out.close();
  if (!out) return fail("cannot write the output");
  return 0;
}
