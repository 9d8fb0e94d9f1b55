// file_sums [--cartridge] FILE
// Prints, on one line, the length, CRC-32 and SHA-1 of FILE, as ROM databases list them:
// "LENGTH CRC32 SHA1", both sums in upper-case hexadecimal. With --cartridge, FILE is an
// image, and the sums are those of its cartridge data: after the copier header of an image of
// the headered length, all of it otherwise. The file is read in blocks: any length takes the
// same memory.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"
#include "common/image/image_form.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

int fail(const char* path) {
  std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cartridge = argc == 3 && std::strcmp(argv[1], "--cartridge") == 0;
  if (argc != 2 && !cartridge) {
    std::fprintf(stderr, "usage: file_sums [--cartridge] FILE\n");
    return 2;
  }
  const char* const path = argv[argc - 1];
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return fail(path);
  if (cartridge) {
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return fail(path);
    const long length = std::ftell(file.get());
    if (length < 0) return fail(path);
    if (std::fseek(file.get(), static_cast<long>(common::cartridge_offset(length)), SEEK_SET) !=
        0) {
      return fail(path);
    }
  }
  common::Crc32 crc32;
  common::Sha1 sha1;
  unsigned long long length = 0;
  static char block[64 * 1024];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, file.get())) > 0;) {
    crc32.update(block, count);
    sha1.update(block, count);
    length += count;
  }
  if (std::ferror(file.get())) return fail(path);
  std::string sha1_text = common::hex_of(sha1.finish());
  for (char& digit : sha1_text) digit = static_cast<char>(std::toupper(digit));
  std::printf("%llu %08X %s\n", length, static_cast<unsigned>(crc32.value()), sha1_text.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
