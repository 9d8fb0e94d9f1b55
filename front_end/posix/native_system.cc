// The POSIX layer's services: the terminal, descriptors and the built-in
// command interpreter (or COMSPEC's).
#include "front_end/core/native_system.h"

#include <unistd.h>

#include <cstdio>

#include "common/posix/process_start.h"
#include "front_end/core/cp437.h"
#include "front_end/posix/command_interpreter.h"
#include "front_end/posix/posix_file.h"
#include "front_end/posix/terminal_session.h"

namespace front_end {

namespace {

class InterpreterRunner : public CommandRunner {
 public:
  int run(std::string_view cp437_line, const CommandOutput& output) override {
    return run_command_line(cp437_line, output);
  }
};

}  // namespace

bool prepare_process() {
  if (!common::open_closed_standard_streams()) return false;
  common::ignore_file_size_signal();
  return true;
}

std::string enter_folder_of_given_image(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return {};
  const std::string path = argv[1];
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string cp437 = cp437_from_utf8(name);
  if (name.empty() || utf8_from_cp437(cp437) != name) return {};
  if (slash != std::string::npos) {
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (::chdir(folder.c_str()) != 0) return {};
  }
  return cp437;
}

std::unique_ptr<ConsoleSession> open_console_session() {
  const std::string problem = terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return nullptr;
  }
  return std::make_unique<TerminalSession>();
}

FileOpener& native_file_opener() {
  static PosixFileOpener opener;
  return opener;
}

CommandRunner& native_command_runner() {
  static InterpreterRunner runner;
  return runner;
}

}  // namespace front_end
