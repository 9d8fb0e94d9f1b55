// One encoder of the patches for emulators, alone, as a whole process to time:
//   emulator_patches_bench bps SOURCE TARGET PATCH   the BPS patch from SOURCE to TARGET
//   emulator_patches_bench ips SOURCE TARGET PATCH   the smallest IPS patch from SOURCE to TARGET
// Exit status 0, or 1 after one line on standard error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/bps/bps_encoder.h"
#include "common/ips/smallest_patch.h"

namespace {

bool read_file(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && in.is_open();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[1], "bps") != 0 && std::strcmp(argv[1], "ips") != 0)) {
    std::fprintf(stderr, "usage: emulator_patches_bench bps|ips SOURCE TARGET PATCH\n");
    return 2;
  }
  std::string source, target;
  if (!read_file(argv[2], source) || !read_file(argv[3], target)) {
    std::fprintf(stderr, "emulator_patches_bench: cannot read the images\n");
    return 1;
  }
  const std::optional<std::string> patch = std::strcmp(argv[1], "bps") == 0
                                               ? bps::encode(source, target)
                                               : ips::smallest_patch(source, target);
  if (!patch) {
    std::fprintf(stderr, "emulator_patches_bench: no IPS patch reaches every change\n");
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out.write(patch->data(), static_cast<std::streamsize>(patch->size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "emulator_patches_bench: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
