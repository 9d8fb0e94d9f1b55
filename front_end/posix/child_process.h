// Runs a program as a child with its output relayed through a pipe, the way
// the front end shows what a command prints on its own screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace front_end {

/// A program to start.
struct ChildProgram {
  std::string path;                    ///< The program file, run without a search.
  std::vector<std::string> arguments;  ///< Its arguments, the program's name first.
  bool output_to_null = false;  ///< Standard output to /dev/null; standard error still relayed.
};

/// Receives each piece of output that a child wrote.
using OutputRelay = std::function<void(std::string_view bytes)>;

/// Starts the program with standard input from /dev/null and standard output and error on one
/// pipe, hands every piece read to `relay`, and returns when the program has ended. Returns 0,
/// or the errno for why it could not be started. When it ran and `exit_status` is given, that
/// receives its exit status (128 + the signal's number when a signal ended it).
int run_relayed(const ChildProgram& program, const OutputRelay& relay, int* exit_status = nullptr);

/// The exit status that a waitpid status stands for: the program's own, or 128 + the signal's
/// number when a signal ended it, as shells give it.
int exit_status_of(int wait_status);

}  // namespace front_end
