// A shell script that stands in for the command interpreter: COMSPEC names it
// while the object lives, so that a test sees or shapes every command line.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/test_support.h"

namespace front_end {

/// The script `body` (run as "script /C LINE") as COMSPEC, in a folder of its own.
class StandInInterpreter {
 public:
  explicit StandInInterpreter(const std::string& body) {
    test_support::write_file(path_, "#!/bin/sh\n" + body);
    ::chmod(path_.c_str(), 0755);
    ::setenv("COMSPEC", path_.c_str(), 1);
  }
  ~StandInInterpreter() { ::unsetenv("COMSPEC"); }
  StandInInterpreter(const StandInInterpreter&) = delete;
  StandInInterpreter& operator=(const StandInInterpreter&) = delete;

  /// A file beside the script, for what it records.
  std::string file(const std::string& name) const { return folder_.file(name); }

 private:
  test_support::TempDir folder_;
  std::string path_ = folder_.file("interpreter.sh");
};

}  // namespace front_end
