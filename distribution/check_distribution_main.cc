// check_distribution FILE TOOL PATCH [IMAGE TRANSLATED [LINE]]
// Reads an assembled distribution file back through its layout record, as the
// installer will: exit status 0 when its tool piece is TOOL, its patch piece is
// PATCH and its record knows IMAGE and TRANSLATED (or no image, when they are not
// given), and it ends with the release line's piece LINE (or none); else one French
// line on standard error and exit status 1. A release
// ships nothing that this check has not passed, whatever the build believed.
#include <cstdio>
#include <string>

#include "distribution/readback_check.h"
#include "distribution/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: check_distribution FILE TOOL PATCH [IMAGE TRANSLATED [LINE]]\n");
    return 2;
  }
  std::string contents[6];
  std::string error;
  for (int i = 1; i < argc; ++i) {
    if (!distribution::read_whole_file(argv[i], contents[i - 1], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  distribution::ExpectedContents expected{contents[1], contents[2], std::nullopt, std::nullopt, {}};
  if (argc >= 6) {
    expected.image = contents[3];
    expected.translated = contents[4];
  }
  expected.line = contents[5];
  const std::string fault = distribution::check_readback(argv[1], contents[0], expected);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  return 0;
}
