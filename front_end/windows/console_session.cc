#include "front_end/windows/console_session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <vector>

#include "front_end/core/interrupt_cleanup.h"
#include "front_end/core/native_system.h"
#include "front_end/core/screen_model.h"
#include "front_end/windows/wide_text.h"
#include "front_end/windows/window_fit.h"
#include "front_end/windows/work_removal.h"

namespace front_end {

namespace {

// How often a wait for keys wakes to look at the window's size: the console need not send an
// event when the window changes (Wine's does not).
constexpr int kSizeCheckMs = 250;

// What the console was like before the session, for every way out of the run.
struct SavedConsole {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  UINT output_code_page = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = 0;
};

SavedConsole saved;
volatile LONG changed = 0;  // 1 while the console is as the session set it
std::terminate_handler previous_terminate = nullptr;

// Safe to call twice and from the console's control thread: only the first call restores.
void restore_console() {
  if (::InterlockedExchange(&changed, 0) == 0) return;
  ::SetConsoleMode(saved.input, saved.input_mode);
  ::SetConsoleMode(saved.output, saved.output_mode);
  ::SetConsoleOutputCP(saved.output_code_page);
  ::SetConsoleCursorInfo(saved.output, &saved.cursor);
  ::SetConsoleTextAttribute(saved.output, saved.attributes);
}

// How long the console's close event may take: Windows ends the process 5 s after the event.
constexpr DWORD kCloseCleanupMs = 3000;

// The console is closing, the user logs off, or an interruption comes from outside: give the
// console back, and remove the work in progress, before Windows ends the process. The
// console's other programs (the tool that runs in the work folder) end on the same event.
BOOL WINAPI on_console_event(DWORD event) {
  restore_console();
  remove_interrupted_work(kCloseCleanupMs);
  (void)event;
  return FALSE;  // the default handler ends the process
}

// Key events only, no line editing or echo; without processed input Ctrl-C is a key. Quick edit
// off, so that a click does not freeze the program while it selects text. Processed output, so
// that the bell rings instead of showing its glyph. The programs that the front end runs write
// UTF-8.
void apply_session_modes() {
  ::SetConsoleMode(saved.input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  ::SetConsoleMode(saved.output, saved.output_mode | ENABLE_PROCESSED_OUTPUT);
  ::SetConsoleOutputCP(CP_UTF8);
}

void on_terminate() {
  restore_console();
  if (previous_terminate) previous_terminate();
  std::abort();
}

}  // namespace

std::string console_problem() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleMode(input, &mode) || !::GetConsoleScreenBufferInfo(output, &info)) {
    return "L'entrée et la sortie standard doivent être une console.";
  }
  return window_size_problem(info.srWindow.Right - info.srWindow.Left + 1,
                             info.srWindow.Bottom - info.srWindow.Top + 1);
}

void write_error_line(const std::string& utf8) {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (::GetConsoleMode(error, &mode)) {
    const std::wstring wide = wide_from_utf8(utf8 + "\r\n");
    ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    const std::string line = utf8 + "\n";
    ::WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
}

WindowsConsoleSession::WindowsConsoleSession()
    : output_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      keys_(::GetStdHandle(STD_INPUT_HANDLE), apply_session_modes),
      cells_(output_),
      renderer_(cells_),
      fit_(window_size_problem) {
  saved.input = ::GetStdHandle(STD_INPUT_HANDLE);
  saved.output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::GetConsoleMode(saved.input, &saved.input_mode);
  ::GetConsoleMode(saved.output, &saved.output_mode);
  saved.output_code_page = ::GetConsoleOutputCP();
  ::GetConsoleCursorInfo(saved.output, &saved.cursor);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(saved.output, &info);
  saved.attributes = info.wAttributes;

  previous_terminate = std::set_terminate(on_terminate);
  std::atexit(restore_console);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
  ::InterlockedExchange(&changed, 1);
  apply_session_modes();
}

WindowsConsoleSession::~WindowsConsoleSession() {
  restore_console();
  ::SetConsoleCtrlHandler(on_console_event, FALSE);
  std::set_terminate(previous_terminate);
}

std::string WindowsConsoleSession::read_key(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    int wait = kSizeCheckMs;
    if (timeout_ms >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = static_cast<int>(std::clamp<decltype(left)>(left, 0, kSizeCheckMs));
    }
    std::string key = keys_.read_key(wait);
    check_size();
    if (!fit_.fits()) {
      // No key acts on a screen that cannot be seen, nor later on the one that comes back.
      key.clear();
      while (!keys_.read_key(0).empty()) {
      }
    }
    if (keys_.take_resize()) fit_.need_repaint();
    if (!key.empty()) return key;
    if (fit_.repaint_due()) return {};
    if (timeout_ms >= 0 && Clock::now() >= deadline) return {};
  }
}

bool WindowsConsoleSession::take_repaint() {
  check_size();
  if (keys_.take_resize()) fit_.need_repaint();
  return fit_.take_repaint();
}

void WindowsConsoleSession::present(ScreenModel& model) {
  check_size();
  if (!fit_.fits()) {
    model.take_bells();  // the frame is lost: the screen is drawn whole once the window fits
    return;
  }
  renderer_.present(model);
}

void WindowsConsoleSession::check_size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output_, &info)) return;
  const SMALL_RECT& window = info.srWindow;
  const FitChange change =
      fit_.measure(window.Right - window.Left + 1, window.Bottom - window.Top + 1);
  if (!change.notice.empty()) {
    // A screen cut by the window's edges would be garbled: this one line stands in for it.
    show_notice(change.notice, window);
    renderer_.invalidate();
  }
  if (change.fits_again) renderer_.invalidate();
}

void WindowsConsoleSession::show_notice(const std::string& line, const SMALL_RECT& window) {
  const int columns = window.Right - window.Left + 1;
  const int rows = window.Bottom - window.Top + 1;
  if (columns < 1 || rows < 1) return;
  const std::vector<std::wstring> text = wrap_to_width(wide_from_utf8(line), columns);
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = saved.attributes;
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns));
  // Row by row: a whole large window in one call could pass the console's buffer limit.
  for (int row = 0; row < rows; ++row) {
    std::fill(cells.begin(), cells.end(), blank);
    if (row < static_cast<int>(text.size())) {
      for (std::size_t i = 0; i < text[row].size(); ++i) cells[i].Char.UnicodeChar = text[row][i];
    }
    const SHORT top = static_cast<SHORT>(window.Top + row);
    SMALL_RECT region{window.Left, top, window.Right, top};
    ::WriteConsoleOutputW(output_, cells.data(), COORD{static_cast<SHORT>(columns), 1}, COORD{0, 0},
                          &region);
  }
  const int cursor_row = std::min(static_cast<int>(text.size()), rows - 1);
  ::SetConsoleCursorPosition(output_,
                             COORD{window.Left, static_cast<SHORT>(window.Top + cursor_row)});
}

}  // namespace front_end
