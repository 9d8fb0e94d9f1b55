// write_patch_seeds DIR
// Writes every named test patch to DIR/<name>.ips: the apply fuzzer's seeds.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/data/named_patches.h"

int main(int argc, char** argv) {
  // Only one argument, DIR, is taken; any other count exits with status 2, kept apart from the
  // status 1 of a seed that cannot be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_patch_seeds DIR\n");
    return 2;
  }
  for (const test_data::NamedPatch& patch : test_data::named_patches()) {
    const std::string path = std::string(argv[1]) + "/" + patch.name + ".ips";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(patch.bytes.data(), static_cast<std::streamsize>(patch.bytes.size()));
    // Checked after the write, so a file that cannot be opened and a write that fails both stop
    // the program at the first bad seed.
    if (!out) {
      std::fprintf(stderr, "write_patch_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
