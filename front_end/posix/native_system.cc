// The POSIX layer's services: the terminal, descriptors and the built-in
// command interpreter (or COMSPEC's).
#include "front_end/core/native_system.h"

#include <cstdio>

#include "common/posix/process_start.h"
#include "front_end/posix/command_interpreter.h"
#include "front_end/posix/posix_file.h"
#include "front_end/posix/terminal_session.h"

namespace front_end {

namespace {

class InterpreterRunner : public CommandRunner {
 public:
  void run(std::string_view cp437_line, const CommandOutput& output) override {
    run_command_line(cp437_line, output);
  }
};

}  // namespace

bool prepare_process() {
  if (!common::open_closed_standard_streams()) return false;
  common::ignore_file_size_signal();
  return true;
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
