// The page's program, module VTPATCH: the same installer as on the other
// systems, in the page's wordings, over the page's layer: the files given to
// the page, the pieces that it carries, the tool's apply in process, the
// browser's inflater, and the result offered as a download.
#include "common/zip/browser_inflater.h"
#include "front_end/core/native_system.h"
#include "front_end/core/platform.h"
#include "front_end/core/screen_model.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/page/image_request.h"
#include "front_end/installer/page/in_process_tool.h"
#include "front_end/installer/page/page_pieces.h"
#include "front_end/web/browser_page.h"

namespace {

using namespace front_end;

// The page's script, which every part of the program reaches through the page's interfaces.
BrowserPage& browser_page() {
  static BrowserPage page;
  return page;
}

// Shows the page's means to give a file beside the request.
class PageFileRequest : public FileRequestControls {
 public:
  void show_file_request(bool shown) override { browser_page().show_file_request(shown); }
};

// The image that the patch action starts with: the files given to the page, else those asked
// for. A new Patcher withdraws the result that an earlier one offered.
GivenImage page_image(Platform& platform, const Texts& texts) {
  browser_page().withdraw();
  PageFileRequest controls;
  return request_image(platform, texts, page_given_files(), controls);
}

// The page's system and the menu over it. A named function, not a lambda: the functions that may
// wait for a key are named for Asyncify (waiting_functions.json).
void run_page(Platform& platform, BrowserPage& page) {
  const std::unique_ptr<PlayerFolder> work = open_current_folder();
  PagePlayerFolder folder(page_given_files(), page, *work, page);
  const std::unique_ptr<CarriedPieces> pieces = page_pieces(open_own_program_file());
  InProcessTool tool;
  common::BrowserInflater inflater;
  // A file of any other length than an image's is refused unread: it may be a set of gigabytes.
  InstallerSystem system{folder, *pieces, tool, inflater, page_image, false};
  run_front_end(platform, page_texts(build_texts(), page.touch_screen()), system);
}

}  // namespace

int main() {
  if (!prepare_process()) return 1;
  const std::unique_ptr<ConsoleSession> console = open_console_session();
  BrowserPage& page = browser_page();
  PageCommandRunner commands(page);
  ScreenModel screen;
  Platform platform(screen, console->keys(), console->presenter(), true, commands,
                    installer_program_data());
  return run_installer(platform, [&platform, &page] { run_page(platform, page); });
}
