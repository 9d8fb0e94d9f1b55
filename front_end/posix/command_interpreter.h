// The command interpreter that the front end hands its command lines to.
// When COMSPEC names one, that program runs the line; otherwise a built-in
// interpreter understands exactly what the front end sends: "del NAME",
// "copy A B", "start TARGET" and a program of the current folder with its
// arguments, each optionally followed by " >nul". No line ever reaches a shell.
// "start" hands its target to the desktop's opener and does not wait for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "front_end/core/command_runner.h"

namespace front_end {

/// A command line taken apart.
struct ParsedCommand {
  std::vector<std::string> words;  ///< The words, split at blanks; the first is the command.
  std::string rest;                ///< Everything after the first word, blanks trimmed.
  bool output_to_null = false;     ///< The line ended with ">nul".
};

/// Splits a command line (UTF-8) into its words and its redirection to nul.
ParsedCommand parse_command_line(std::string_view line);

/// Runs a command line (CP437) and returns when it has ended ("start": once the opener has
/// started); its messages and the output of the programs that it waits for go to `output`.
/// Throws PlatformFailure when the interpreter named by COMSPEC cannot be started.
void run_command_line(std::string_view cp437_line, const CommandOutput& output);

}  // namespace front_end
