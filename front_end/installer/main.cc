// The front end, module VTPATCH: the menu program that the user starts.
#include <cstdio>
#include <new>

#include "front_end/core/failure.h"
#include "front_end/core/platform.h"
#include "front_end/core/screen_model.h"
#include "front_end/installer/menu.h"
#include "front_end/posix/process_start.h"
#include "front_end/posix/terminal_session.h"

int main() {
  using namespace front_end;
  // Before any file is opened: none may take the number of a closed standard stream.
  if (!open_closed_standard_streams()) return 1;
  ignore_file_size_signal();
  const std::string problem = terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  TerminalSession terminal;
  ScreenModel screen;
  Platform platform(screen, terminal, terminal, true);
  try {
    run_front_end(platform);
  } catch (const PlatformFailure& failure) {
    platform.report_failure(failure);
  } catch (const ProgramEnd&) {
  } catch (const std::bad_alloc&) {
    platform.report_failure(PlatformFailure(failure_message::kOutOfMemory));
  }
  return 0;
}
