// assemble_distribution FRONT_END TOOL PATCH OUTPUT
// Writes the distribution file: the front end with its layout record filled in,
// then the IPS tool, then the patch.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "distribution/assembly.h"

namespace {

bool read_whole(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  out = content.str();
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: assemble_distribution FRONT_END TOOL PATCH OUTPUT\n");
    return 2;
  }
  std::string pieces[3];
  for (int i = 0; i < 3; ++i) {
    if (!read_whole(argv[1 + i], pieces[i])) {
      std::fprintf(stderr, "assemble_distribution: cannot read %s\n", argv[1 + i]);
      return 1;
    }
  }
  if (pieces[2].compare(0, 5, "PATCH") != 0) {
    std::fprintf(stderr, "assemble_distribution: %s is not an IPS patch\n", argv[3]);
    return 1;
  }
  const std::string assembled = distribution::assemble(pieces[0], pieces[1], pieces[2]);
  if (assembled.empty()) {
    std::fprintf(stderr, "assemble_distribution: %s holds no single layout record\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out.write(assembled.data(), static_cast<std::streamsize>(assembled.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "assemble_distribution: cannot write %s\n", argv[4]);
    return 1;
  }
  // The distribution file is started as a program.
  std::error_code error;
  std::filesystem::permissions(argv[4],
                               std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::group_exec |
                                   std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add, error);
  return error ? 1 : 0;
}
