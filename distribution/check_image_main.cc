// check_image IMAGE PATCH HEADERED
// Whether IMAGE, as a translation group gives it to a release (with or without its copier
// header), is the image that the whole PATCH fits: exit status 0 and the image with its
// header written to HEADERED (and one line on standard output when the header was added);
// else one French line on standard error and exit status 1.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/image/image_form.h"
#include "distribution/group_image.h"
#include "distribution/whole_file.h"

namespace {

// Longer than anything a patch could be meant for: such a file is not read into memory.
constexpr std::uintmax_t kLongestImageRead = std::uintmax_t{64} << 20;

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: check_image IMAGE PATCH HEADERED\n");
    return 2;
  }
  std::error_code code;
  if (const std::uintmax_t length = std::filesystem::file_size(argv[1], code);
      !code && length > kLongestImageRead) {
    return fail(common::describe_length_refusal(argv[1], length, common::HeaderRule::kOptional));
  }
  std::string image, patch, error;
  if (!distribution::read_whole_file(argv[1], image, error) ||
      !distribution::read_whole_file(argv[2], patch, error)) {
    return fail(error);
  }
  const std::size_t given_length = image.size();
  const std::string headered = common::headered_form(std::move(image));
  if (const std::string fault = distribution::describe_group_image_fault(argv[1], headered, patch);
      !fault.empty()) {
    return fail(fault);
  }
  if (!distribution::write_file_atomically(argv[3], headered, distribution::FileMode::kData,
                                           error)) {
    return fail(error);
  }
  if (headered.size() != given_length) {
    std::printf(
        "%s: sans en-tête de copieur ; la version met devant elle celui qu'écrivent les "
        "copieurs (%zu octets, nuls sauf les deux premiers, sa taille en blocs de %zu Kio)\n",
        argv[1], common::kCopierHeaderLength, common::kCopierBlockLength / 1024);
  }
  return 0;
}
