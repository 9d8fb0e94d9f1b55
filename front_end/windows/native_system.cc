// The Windows layer's services: the console, file handles and the command
// interpreter named by COMSPEC.
#include "front_end/core/native_system.h"

#include "front_end/windows/command_line_runner.h"
#include "front_end/windows/console_session.h"
#include "front_end/windows/windows_file.h"

namespace front_end {

bool prepare_process() {
  // A missing standard handle is not a number that a file could take on Windows; the console
  // check refuses such a start.
  return true;
}

std::unique_ptr<ConsoleSession> open_console_session() {
  const std::string problem = console_problem();
  if (!problem.empty()) {
    write_error_line(problem);
    return nullptr;
  }
  return std::make_unique<WindowsConsoleSession>();
}

FileOpener& native_file_opener() {
  static WindowsFileOpener opener;
  return opener;
}

CommandRunner& native_command_runner() {
  static CommandLineRunner runner;
  return runner;
}

}  // namespace front_end
