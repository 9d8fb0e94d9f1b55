// The front end, module VTPATCH: the menu program that the user starts.
#include <cstdio>

#include "front_end/cp437.h"
#include "front_end/failure.h"
#include "front_end/platform.h"
#include "front_end/screen_model.h"
#include "front_end/terminal_session.h"
#include "front_end/texts.h"

int main() {
  using namespace front_end;
  const std::string problem = terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  TerminalSession terminal;
  ScreenModel screen;
  Platform platform(screen, terminal, terminal, true);
  try {
    Texts texts = build_texts();
    read_menu_labels(texts, platform);
    platform.clear_screen();
    platform.set_colors(15, 0);
    platform.print_line(texts.title_line);
    platform.set_colors(7, 0);
    platform.print_line(texts.help_line);
    platform.print_line(texts.credit_line);
    platform.print_line(texts.notice_line);
    platform.wait_key();
    platform.end_program();
  } catch (const PlatformFailure& failure) {
    platform.report_failure(failure);
  } catch (const ProgramEnd&) {
  } catch (const std::bad_alloc&) {
    platform.report_failure(PlatformFailure(failure_message::kOutOfMemory));
  }
  return 0;
}
