// Command lines through the Windows command interpreter: "<COMSPEC> /C
// <line>" started with CreateProcessW, standard input from NUL, standard
// output and error on one pipe whose bytes are relayed as they come.
#pragma once

#include <string>
#include <string_view>

#include "front_end/core/command_runner.h"

namespace front_end {

/// The interpreter that runs command lines: COMSPEC, else cmd.exe of the system folder.
std::wstring interpreter_path();

/// The command line that CreateProcessW gets: the interpreter quoted, "/C" and the line.
std::wstring interpreter_command_line(const std::wstring& interpreter, std::wstring_view line);

/// Runs each line with the interpreter, waits for it and gives its exit status.
class CommandLineRunner : public CommandRunner {
 public:
  /// The interpreter's exit code (GetExitCodeProcess). Throws PlatformFailure "Out of memory" or
  /// "Illegal function call" when the interpreter cannot be started.
  int run(std::string_view cp437_line, const CommandOutput& output) override;
};

}  // namespace front_end
