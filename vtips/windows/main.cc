// The program's entry on Windows: arguments arrive in UTF-16 and are handed on in UTF-8.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/windows/wide_text.h"
#include "vtips/command_line.h"

int wmain(int argc, wchar_t** argv) {
  // No CR before LF, and no stop at 0x1A, on any stream or descriptor.
  _fmode = _O_BINARY;
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Windows sends no signal for a pipe whose reader has gone: the write fails, and
  // write_standard_error drops the message, so that the work goes on.
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(common::utf8_from_wide(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return vtips::vtips_main(argc, pointers.data());
}
