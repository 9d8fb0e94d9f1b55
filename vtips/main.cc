#include <csignal>

#include "vtips/command_line.h"

int main(int argc, char** argv) {
  // Past a file size limit, a write should fail with EFBIG and be reported, not kill the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  return vtips::vtips_main(argc, argv);
}
