// Running a command line as the command interpreter does, its output handed
// back so that it lands on the front end's screen.
#pragma once

#include <functional>
#include <string_view>

namespace front_end {

/// Receives what a command prints, in UTF-8.
using CommandOutput = std::function<void(std::string_view utf8)>;

/// Hands command lines to the system's command interpreter.
class CommandRunner {
 public:
  /// Destroys the runner.
  virtual ~CommandRunner() = default;

  /// Runs a command line (CP437) and returns the interpreter's exit status once it has ended;
  /// what it prints goes to `output`. Throws PlatformFailure when the interpreter cannot be
  /// started.
  virtual int run(std::string_view cp437_line, const CommandOutput& output) = 0;
};

}  // namespace front_end
