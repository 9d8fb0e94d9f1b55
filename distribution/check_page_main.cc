// check_page PAGE PATCH [IMAGE TRANSLATED [LINE]]
// Reads the pieces that the page zozez.html carries back, as its program will:
// exit status 0 when its patch is PATCH, its record knows IMAGE and TRANSLATED
// (or no image, when they are not given) and the release line's piece LINE
// follows (or none); else one French line on standard error and exit status 1. A release ships no
// page that this check has not passed.
#include <cstdio>
#include <string>

#include "distribution/page_readback.h"
#include "distribution/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: check_page PAGE PATCH [IMAGE TRANSLATED [LINE]]\n");
    return 2;
  }
  std::string contents[5];
  std::string error;
  for (int i = 1; i < argc; ++i) {
    if (!distribution::read_whole_file(argv[i], contents[i - 1], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  distribution::ExpectedContents expected{{}, contents[1], std::nullopt, std::nullopt, {}};
  if (argc >= 5) {
    expected.image = contents[2];
    expected.translated = contents[3];
  }
  expected.line = contents[4];
  const std::string fault = distribution::check_page_readback(argv[1], contents[0], expected);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  return 0;
}
