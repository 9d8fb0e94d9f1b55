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

/// Runs each line with the interpreter and waits for it; its exit status is not read.
class CommandLineRunner : public CommandRunner {
 public:
  /// Throws PlatformFailure "Out of memory" or "Illegal function call" when the interpreter
  /// cannot be started.
  void run(std::string_view cp437_line, const CommandOutput& output) override;
};

}  // namespace front_end
