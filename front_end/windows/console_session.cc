#include "front_end/windows/console_session.h"

#include <cstdlib>
#include <exception>

#include "front_end/core/screen_model.h"
#include "front_end/windows/wide_text.h"

namespace front_end {

namespace {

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

// The console is closing, or the user logs off: give it back before Windows ends the process.
BOOL WINAPI on_console_event(DWORD event) {
  restore_console();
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
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns < ScreenModel::kColumns || rows < ScreenModel::kRows) {
    return "La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes (elle en a " +
           std::to_string(columns) + " x " + std::to_string(rows) + ").";
  }
  return {};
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
    : keys_(::GetStdHandle(STD_INPUT_HANDLE), apply_session_modes),
      renderer_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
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

}  // namespace front_end
