// image_lengths
// Prints, on one line, the lengths that the players' note gives of the image that the patch
// fits, as the programs take it: "HEADERED HEADERLESS COPIER_HEADER", in bytes. The note takes
// its figures from here, so that it says what the programs accept.
#include <cstdio>

#include "common/image/image_form.h"

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: image_lengths\n");
    return 2;
  }
  std::printf("%zu %zu %zu\n", common::kHeaderedImageLength, common::kHeaderlessImageLength,
              common::kCopierHeaderLength);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
