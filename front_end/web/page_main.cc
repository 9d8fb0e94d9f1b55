// The page's program, module VTPATCH: the same installer as on the other
// systems, in the page's wordings, over the page's layer.
#include "front_end/core/native_system.h"
#include "front_end/core/platform.h"
#include "front_end/core/screen_model.h"
#include "front_end/installer/menu.h"

int main(int argc, char** argv) {
  using namespace front_end;
  if (!prepare_process()) return 1;
  const std::string given_image = enter_folder_of_given_image(argc, argv);
  const std::unique_ptr<ConsoleSession> console = open_console_session();
  ScreenModel screen;
  Platform platform(screen, console->keys(), console->presenter(), true, native_file_opener(),
                    native_command_runner(), installer_program_data());
  return run_installer(platform, page_texts(build_texts()), given_image);
}
