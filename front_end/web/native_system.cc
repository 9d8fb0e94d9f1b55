// The page's services: its script's keyboard and screen, the in-memory file
// system (the player's folder, where the images given to the page go), and
// the browser for the addresses that "start" opens.
#include "front_end/core/native_system.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "front_end/posix/posix_file.h"
#include "front_end/web/browser_page.h"
#include "front_end/web/player_folder.h"

namespace front_end {

namespace {

// The page's own file, where the program's pieces would be read.
constexpr char kOwnProgram[] = "/page/zozez.html";

PlayerFolder& player_folder() {
  static PlayerFolder folder("/player");
  return folder;
}

}  // namespace

bool prepare_process() {
  // The pieces that the program reads from its own file are not in the page yet: its own file is
  // empty, and the action says that the page is incomplete.
  ::mkdir("/page", 0777);
  if (std::FILE* own = std::fopen(kOwnProgram, "ab")) std::fclose(own);
  use_as_own_program(kOwnProgram);
  return ::chdir(player_folder().path().c_str()) == 0;
}

std::string enter_folder_of_given_image(int /*argc*/, char** /*argv*/) {
  // The page hands its files over before the program starts, and while it runs.
  return player_folder().given();
}

std::unique_ptr<ConsoleSession> open_console_session() {
  return std::make_unique<PageConsoleSession>();
}

FileOpener& native_file_opener() {
  static PosixFileOpener opener;
  return opener;
}

CommandRunner& native_command_runner() {
  return page_command_runner();
}

}  // namespace front_end

/// Called by the page's script with a file that the player gave (by the file button or a drop):
/// keeps it in the player's folder under its name (UTF-8), in place of the one given before.
/// Returns 1 when it is kept, 0 when it could not be written.
extern "C" EMSCRIPTEN_KEEPALIVE int zozez_give_file(const char* utf8_name, const char* bytes,
                                                    unsigned size) {
  return front_end::player_folder().keep(utf8_name, bytes, size).empty() ? 0 : 1;
}
