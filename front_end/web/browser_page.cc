#include "front_end/web/browser_page.h"

#include <emscripten.h>

#include <algorithm>

#include "front_end/core/cp437.h"
#include "front_end/web/page_font.h"

namespace front_end {

namespace {

// The script's hooks, handed to the module as Module.page (see page/page.js). The bodies are
// JavaScript, which the C++ formatter would break.
// clang-format off

EM_JS(int, page_take_event, (char* out, int capacity), {
  const event = Module.page.takeEvent();
  if (event === null) return -1;
  return stringToUTF8(event, out, capacity);
});

EM_ASYNC_JS(void, page_wait_for_event, (int timeout_ms), {
  await Module.page.waitForEvent(timeout_ms);
});

EM_ASYNC_JS(void, page_let_events_in, (), {
  await Module.page.letEventsIn();
});

EM_JS(void, page_draw, (const std::uint8_t* cells, int size, int changed_rows, int cursor_row,
                        int cursor_column, int continued_rows, int menu_first_row, int menu_count,
                        int menu_column, int menu_width, int menu_selected), {
  Module.page.draw(HEAPU8.subarray(cells, cells + size), changed_rows, cursor_row, cursor_column,
                   continued_rows, menu_first_row === 0 ? null : {
                     firstRow: menu_first_row, count: menu_count, column: menu_column,
                     width: menu_width, selected: menu_selected});
});

EM_JS(void, page_show_row_text, (int row, const char* text, int length), {
  Module.page.showRowText(row, UTF8ToString(text, length));
});

EM_JS(void, page_ring, (), {
  Module.page.ring();
});

EM_JS(void, page_open_in_new_tab, (const char* url, int length), {
  Module.page.openInNewTab(UTF8ToString(url, length));
});

EM_JS(void, page_follow_link, (const char* url, int length), {
  Module.page.followLink(UTF8ToString(url, length));
});

EM_JS(void, page_set_font, (const std::uint8_t* glyphs, int size, const char* characters,
                            int length), {
  Module.page.setFont(HEAPU8.slice(glyphs, glyphs + size), UTF8ToString(characters, length));
});

EM_JS(void, page_program_ended, (), {
  Module.page.ended();
});

// The file's bytes as the in-memory file system holds them, without a copy into the program's
// memory: the script copies them once, into the download.
EM_JS(int, page_offer_download, (const char* name, int name_length, const char* file,
                                 int file_length), {
  let node;
  try {
    node = FS.lookupPath(UTF8ToString(file, file_length)).node;
  } catch (error) {
    return 0;
  }
  if (!node.contents) return 0;
  return Module.page.offerDownload(UTF8ToString(name, name_length),
                                   node.contents.subarray(0, node.usedBytes)) ? 1 : 0;
});

EM_ASYNC_JS(int, page_read_given, (int index, double offset, int count, char* out), {
  const bytes = await Module.page.readGiven(index, offset, count);
  HEAPU8.set(bytes, out);
  return bytes.length;
});

EM_JS(void, page_withdraw_download, (), {
  Module.page.withdrawDownload();
});

EM_JS(void, page_show_file_request, (int shown), {
  Module.page.showFileRequest(shown !== 0);
});

EM_JS(int, page_touch_screen, (), {
  return Module.page.touchScreen() ? 1 : 0;
});

EM_JS(int, page_pieces_size, (), {
  return Module.page.pieces.length;
});

EM_JS(void, page_copy_pieces, (char* out), {
  HEAPU8.set(Module.page.pieces, out);
});
// clang-format on

// Longer than any event the script makes: a key's name or a cell.
constexpr int kLongestEvent = 64;

}  // namespace

bool BrowserPage::take_event(std::string& event) {
  char buffer[kLongestEvent];
  const int length = page_take_event(buffer, sizeof buffer);
  if (length < 0) return false;
  event.assign(buffer, static_cast<std::size_t>(length));
  return true;
}

void BrowserPage::wait_for_event(int timeout_ms) {
  // The program waits for the player: what it read of the files given can go.
  page_given_files().forget_reads();
  page_wait_for_event(timeout_ms);
}

void BrowserPage::let_events_in() {
  page_let_events_in();
}

void BrowserPage::draw(const PageFrame& frame) {
  page_draw(frame.cells, kPageCellBytes, static_cast<int>(frame.changed_rows), frame.cursor_row,
            frame.cursor_column, static_cast<int>(frame.continued_rows), frame.menu.first_row,
            frame.menu.count, frame.menu.column, frame.menu.width, frame.menu.selected);
}

void BrowserPage::show_row_text(int row, std::string_view utf8) {
  page_show_row_text(row, utf8.data(), static_cast<int>(utf8.size()));
}

void BrowserPage::ring() {
  page_ring();
}

void BrowserPage::open_in_new_tab(std::string_view url) {
  page_open_in_new_tab(url.data(), static_cast<int>(url.size()));
}

void BrowserPage::follow_link(std::string_view url) {
  page_follow_link(url.data(), static_cast<int>(url.size()));
}

bool BrowserPage::offer(std::string_view name, std::string_view file) {
  return page_offer_download(name.data(), static_cast<int>(name.size()), file.data(),
                             static_cast<int>(file.size())) != 0;
}

void BrowserPage::withdraw() {
  page_withdraw_download();
}

std::int64_t BrowserPage::read(int index, std::int64_t offset, char* out, std::int64_t count) {
  // A slice at a time of at most 16 MiB: the caller's buffer is smaller anyway.
  const int slice = static_cast<int>(std::min<std::int64_t>(count, 16 * 1024 * 1024));
  return page_read_given(index, static_cast<double>(offset), slice, out);
}

void BrowserPage::show_file_request(bool shown) {
  page_show_file_request(shown ? 1 : 0);
}

bool BrowserPage::touch_screen() {
  return page_touch_screen() != 0;
}

PageConsoleSession::PageConsoleSession() {
  // The glyphs for the canvas, and the character of each byte for the screen as text.
  std::string characters;
  for (int byte = 0; byte < 256; ++byte) characters += cp437_glyph(static_cast<std::uint8_t>(byte));
  page_set_font(kPageFontGlyphs, kPageFontBytes, characters.data(),
                static_cast<int>(characters.size()));
}

PageConsoleSession::~PageConsoleSession() {
  page_program_ended();
}

GivenFiles& page_given_files() {
  static GivenFiles files;
  return files;
}

std::string page_pieces_block() {
  std::string pieces(static_cast<std::size_t>(page_pieces_size()), '\0');
  page_copy_pieces(pieces.data());
  return pieces;
}

}  // namespace front_end
