// The console layer on a real console (the test runs in a tmux pane under
// Wine, whose console ends the program on a Ctrl-C event whatever its mode, so
// none is sent): key events written into the console's input come out as DOS keys,
// the renderer's cells land at the window's top-left, the session gives the
// console's modes back and waits out a window too small for the screen (Wine
// does not pass a terminal's resize on to the console, so the test changes the
// console's window itself).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/core/screen_model.h"
#include "front_end/windows/console_keys.h"
#include "front_end/windows/console_renderer.h"
#include "front_end/windows/console_session.h"

namespace front_end {
namespace {

constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE open_console(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

INPUT_RECORD key_record(bool down, WORD virtual_key, wchar_t character) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

// Standard input and output on the given console handles while it lives.
class StandardConsole {
 public:
  StandardConsole(HANDLE input, HANDLE output)
      : input_(::GetStdHandle(STD_INPUT_HANDLE)), output_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
    ::SetStdHandle(STD_INPUT_HANDLE, input);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output);
  }
  ~StandardConsole() {
    ::SetStdHandle(STD_INPUT_HANDLE, input_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output_);
  }
  StandardConsole(const StandardConsole&) = delete;
  StandardConsole& operator=(const StandardConsole&) = delete;

 private:
  HANDLE input_;
  HANDLE output_;
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(input_, INVALID_HANDLE_VALUE) << "no console: run this under a terminal";
    ASSERT_NE(output_, INVALID_HANDLE_VALUE);
    ::FlushConsoleInputBuffer(input_);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(output_, &info));
    window_ = info.srWindow;
  }
  void TearDown() override {
    ::SetConsoleWindowInfo(output_, TRUE, &window_);  // a test may have shrunk it
    ::CloseHandle(input_);
    ::CloseHandle(output_);
  }

  // The window's rows top to bottom, each as wide as the window, trailing blanks removed.
  std::vector<std::wstring> window_rows() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return {};
    const SMALL_RECT window = info.srWindow;
    const int columns = window.Right - window.Left + 1;
    std::vector<std::wstring> rows;
    for (SHORT top = window.Top; top <= window.Bottom; ++top) {
      std::wstring row(static_cast<std::size_t>(columns), L' ');
      DWORD read = 0;
      ::ReadConsoleOutputCharacterW(output_, row.data(), static_cast<DWORD>(columns),
                                    COORD{window.Left, top}, &read);
      row.resize(read);
      row.erase(row.find_last_not_of(L' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }

  void type(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written));
  }

  SMALL_RECT window_{};

  HANDLE input_ = open_console(L"CONIN$");
  HANDLE output_ = open_console(L"CONOUT$");
};

TEST_F(ConsoleTest, KeyEventsBecomeDosKeys) {
  const std::vector<INPUT_RECORD> records = {
      key_record(true, VK_DOWN, 0),  key_record(false, VK_DOWN, 0),
      key_record(true, VK_SHIFT, 0), key_record(true, 0, L'é'),
      key_record(true, 'Q', L'q'),   key_record(true, VK_RETURN, L'\r'),
  };
  DWORD written = 0;
  ASSERT_TRUE(
      ::WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written));
  ConsoleKeyReader keys(input_);
  EXPECT_EQ(keys.read_key(-1), std::string("\0\x50", 2));
  EXPECT_EQ(keys.read_key(-1), "\x82");
  EXPECT_EQ(keys.read_key(-1), "q");
  EXPECT_EQ(keys.read_key(0), "\r");
  EXPECT_EQ(keys.read_key(0), "") << "nothing waiting";
  EXPECT_FALSE(keys.take_resize());

  // A buffer-size event ends the wait without a key, once.
  INPUT_RECORD size{};
  size.EventType = WINDOW_BUFFER_SIZE_EVENT;
  size.Event.WindowBufferSizeEvent.dwSize = COORD{80, 25};
  ASSERT_TRUE(::WriteConsoleInputW(input_, &size, 1, &written));
  EXPECT_EQ(keys.read_key(-1), "");
  EXPECT_TRUE(keys.take_resize());
  EXPECT_FALSE(keys.take_resize());
}

TEST_F(ConsoleTest, RendererWritesCellsAtTheWindowsTopLeft) {
  ScreenModel model;
  model.set_colors(15, 1);
  model.write(std::string("\x18\x19 \x82t\x82", 6));
  model.move_cursor(25, 79);
  model.set_colors(16 + 14, 4);  // blinking yellow on red
  model.write("Z");
  model.move_cursor(5, 3);
  ScreenBufferCells screen_buffer(output_);
  ConsoleRenderer renderer(screen_buffer);
  renderer.present(model);

  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(output_, &info));
  const SHORT left = info.srWindow.Left;
  const SHORT top = info.srWindow.Top;
  std::vector<CHAR_INFO> cells(80 * 25);
  SMALL_RECT region{left, top, static_cast<SHORT>(left + 79), static_cast<SHORT>(top + 24)};
  ASSERT_TRUE(::ReadConsoleOutputW(output_, cells.data(), COORD{80, 25}, COORD{0, 0}, &region));
  const std::wstring first_row = {L'\u2191', L'\u2193', L' ', L'é', L't', L'é'};
  for (std::size_t i = 0; i < first_row.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].Char.UnicodeChar, first_row[i]);
    EXPECT_EQ(cells[i].Attributes, 0x1F);
  }
  EXPECT_EQ(cells[6].Attributes, 0x07) << "the rest of the row is as the model has it";
  EXPECT_EQ(cells[24 * 80 + 78].Char.UnicodeChar, L'Z');
  EXPECT_EQ(cells[24 * 80 + 78].Attributes, 0xCE);
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(output_, &info));
  EXPECT_EQ(info.dwCursorPosition.X, left + 2);
  EXPECT_EQ(info.dwCursorPosition.Y, top + 4);

  // Only what changed is written again: a cell changed behind the renderer's back stays.
  DWORD written = 0;
  ::WriteConsoleOutputCharacterW(output_, L"#", 1, COORD{static_cast<SHORT>(left + 40), top},
                                 &written);
  model.move_cursor(1, 2);
  model.write("x");
  renderer.present(model);
  region = SMALL_RECT{left, top, static_cast<SHORT>(left + 79), top};
  ASSERT_TRUE(::ReadConsoleOutputW(output_, cells.data(), COORD{80, 1}, COORD{0, 0}, &region));
  EXPECT_EQ(cells[1].Char.UnicodeChar, L'x');
  EXPECT_EQ(cells[40].Char.UnicodeChar, L'#');
  renderer.invalidate();
  renderer.present(model);
  ASSERT_TRUE(::ReadConsoleOutputW(output_, cells.data(), COORD{80, 1}, COORD{0, 0}, &region));
  EXPECT_EQ(cells[40].Char.UnicodeChar, L' ') << "after invalidate every cell is drawn";
}

// The session turns processed input off and the output code page to UTF-8, and gives both back.
TEST_F(ConsoleTest, SessionGivesTheConsoleBack) {
  StandardConsole standard(input_, output_);
  DWORD input_mode_before = 0;
  ASSERT_TRUE(::GetConsoleMode(input_, &input_mode_before));
  DWORD output_mode_before = 0;
  ASSERT_TRUE(::GetConsoleMode(output_, &output_mode_before));
  const UINT code_page_before = ::GetConsoleOutputCP();
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ::GetConsoleScreenBufferInfo(output_, &before);
  EXPECT_EQ(console_problem(), "") << "the pane is 80 x 25";
  {
    WindowsConsoleSession session;
    DWORD mode = 0;
    ASSERT_TRUE(::GetConsoleMode(input_, &mode));
    EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
    EXPECT_NE(mode & ENABLE_WINDOW_INPUT, 0u);
    ASSERT_TRUE(::GetConsoleMode(output_, &mode));
    EXPECT_NE(mode & ENABLE_PROCESSED_OUTPUT, 0u) << "the bell rings";
    EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
    ScreenModel model;
    model.set_colors(14, 4);
    model.write("couleurs");
    session.presenter().present(model);
  }
  DWORD input_mode_after = 0;
  ASSERT_TRUE(::GetConsoleMode(input_, &input_mode_after));
  EXPECT_EQ(input_mode_after, input_mode_before);
  DWORD output_mode_after = 0;
  ASSERT_TRUE(::GetConsoleMode(output_, &output_mode_after));
  EXPECT_EQ(output_mode_after, output_mode_before);
  EXPECT_EQ(::GetConsoleOutputCP(), code_page_before);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  ::GetConsoleScreenBufferInfo(output_, &after);
  EXPECT_EQ(after.wAttributes, before.wAttributes);
}

// While the window is smaller than 80 x 25, the refusal line stands in for the screen, frames are
// dropped and keys act on nothing; once the window holds the screen again, with no event to say
// so, the wait for a key ends, everything is drawn again and keys act again.
TEST_F(ConsoleTest, SessionWaitsOutAWindowTooSmall) {
  StandardConsole standard(input_, output_);
  WindowsConsoleSession session;
  KeyReader& keys = session.keys();
  ScreenModel model;
  model.write("Menu");
  session.presenter().present(model);
  ASSERT_EQ(window_rows().at(0), L"Menu");

  const SMALL_RECT small{window_.Left, window_.Top, static_cast<SHORT>(window_.Left + 69),
                         static_cast<SHORT>(window_.Top + 19)};
  ASSERT_TRUE(::SetConsoleWindowInfo(output_, TRUE, &small));
  type({key_record(true, VK_RETURN, L'\r'), key_record(true, VK_DOWN, 0)});
  EXPECT_EQ(keys.read_key(0), "") << "Enter is dropped";
  EXPECT_EQ(keys.read_key(0), "") << "Down is dropped";
  std::vector<std::wstring> rows = window_rows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0], L"La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes");
  EXPECT_EQ(rows[1], L"(elle en a 70 x 20).");
  EXPECT_EQ(rows[2], L"");

  // Nothing is drawn over the notice, not even after a buffer-size event.
  model.write(" Patcher");
  session.presenter().present(model);
  INPUT_RECORD size{};
  size.EventType = WINDOW_BUFFER_SIZE_EVENT;
  size.Event.WindowBufferSizeEvent.dwSize = COORD{80, 25};
  type({size});
  EXPECT_EQ(keys.read_key(0), "");
  EXPECT_FALSE(session.presenter().take_repaint());
  session.presenter().present(model);
  EXPECT_EQ(window_rows().at(0).substr(0, 10), L"La fenêtre");

  ASSERT_TRUE(::SetConsoleWindowInfo(output_, TRUE, &window_));
  EXPECT_EQ(keys.read_key(-1), "") << "the wait ends for the screen to be drawn again";
  EXPECT_TRUE(session.presenter().take_repaint());
  EXPECT_FALSE(session.presenter().take_repaint());
  session.presenter().invalidate();
  session.presenter().present(model);
  rows = window_rows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(window_.Bottom - window_.Top + 1));
  EXPECT_EQ(rows[0], L"Menu Patcher") << "the frame dropped while too small is drawn";
  EXPECT_EQ(rows[1], L"");
  type({key_record(true, VK_DOWN, 0)});
  EXPECT_EQ(keys.read_key(-1), std::string("\0\x50", 2));
}

// Standard input that is not a console is refused in one French line.
TEST(ConsoleProblem, InputThatIsNotAConsole) {
  const HANDLE standard_input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE null_input =
      ::CreateFileW(L"NUL", GENERIC_READ, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
  ::SetStdHandle(STD_INPUT_HANDLE, null_input);
  EXPECT_EQ(console_problem(), "L'entrée et la sortie standard doivent être une console.");
  ::SetStdHandle(STD_INPUT_HANDLE, standard_input);
  ::CloseHandle(null_input);
}

}  // namespace
}  // namespace front_end
