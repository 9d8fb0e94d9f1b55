// The page's services: its script's keyboard and screen, and the in-memory
// file system (the folder where the installer works; the files given to the
// page are read through the browser, web/given_files.h). The page's program makes its command
// interpreter (PageCommandRunner) and its result offer (BrowserPage) itself.
#include "front_end/core/native_system.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include "front_end/core/byte_files/file_opener.h"
#include "front_end/posix/posix_file.h"
#include "front_end/posix/posix_player_folder.h"
#include "front_end/web/browser_page.h"
#include "front_end/web/memory_file.h"

namespace {

// Files of the in-memory file system (Emscripten's MEMFS) grow by doubling, as MEMFS grows them
// below 1 MiB; above, it grows them by an eighth, and the copy of an image written in blocks
// would be copied whole a dozen times on the way. A file that grows past 64 KiB (the image's
// copy, the patch) takes 4 MiB at once, room for the translated image: it is never copied to
// grow again. The body is JavaScript.
// clang-format off
EM_JS(void, grow_in_memory_files_by_doubling, (), {
  const expand = MEMFS.expandFileStorage;
  MEMFS.expandFileStorage = (node, capacity) => {
    const previous = node.contents ? node.contents.length : 0;
    if (capacity <= previous) return expand(node, capacity);
    const large = capacity > 64 * 1024 ? 4 * 1024 * 1024 : 0;
    expand(node, Math.max(capacity, 2 * previous, large));
  };
});
// clang-format on

}  // namespace

namespace front_end {

bool prepare_process() {
  grow_in_memory_files_by_doubling();
  // The program works in a folder of its own, the current folder, as in the image's elsewhere.
  ::mkdir(kPageWorkFolder, 0777);
  return ::chdir(kPageWorkFolder) == 0;
}

GivenImage enter_folder_of_given_image(int /*argc*/, char** /*argv*/) {
  // The page's program takes the files given when Patcher starts (installer/page/).
  return {};
}

std::unique_ptr<ConsoleSession> open_console_session() {
  return std::make_unique<PageConsoleSession>();
}

FileOpener& native_file_opener() {
  static PosixFileOpener opener;
  return opener;
}

std::unique_ptr<PlayerFolder> open_current_folder() {
  return std::make_unique<PosixPlayerFolder>(".");
}

std::unique_ptr<RandomAccessFile> open_own_program_file() {
  // The page is the program's file: what it carries is its block of pieces.
  return std::make_unique<MemoryFile>(page_pieces_block());
}

}  // namespace front_end

/// Called by the page's script before the files that the player gave at once (by the file button
/// or a drop): they replace those given before.
extern "C" EMSCRIPTEN_KEEPALIVE void zozez_start_given_set() {
  front_end::page_given_files().start_set();
}

/// Called by the page's script with each thing given, number `index` of the set: `kind` 0 for a
/// file of `size` bytes, 1 for a folder; its name in UTF-8. The program reads a file's bytes when
/// it needs them.
extern "C" EMSCRIPTEN_KEEPALIVE void zozez_give_file(const char* utf8_name, int kind, double size,
                                                     int index) {
  const auto given = kind == 1 ? front_end::GivenKind::kFolder : front_end::GivenKind::kFile;
  front_end::page_given_files().add(utf8_name, given, static_cast<std::int64_t>(size), index);
}
