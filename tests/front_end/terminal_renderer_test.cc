#include "front_end/core/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_io.h"

namespace front_end {
namespace {

// DOS attributes become SGR colours: DOS blue is ANSI 4, red ANSI 1, bright colours 90-97.
TEST(TerminalRenderer, AttributesAsSgr) {
  const struct {
    int attribute;
    const char* sgr;
  } cases[] = {{0x07, "0;37;40"}, {0x0F, "0;97;40"}, {0x1F, "0;97;44"},   {0x70, "0;30;47"},
               {0x4E, "0;93;41"}, {0x36, "0;33;46"}, {0x81, "0;34;40;5"}, {0xFC, "0;91;47;5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(sgr_of_attribute(static_cast<std::uint8_t>(c.attribute)), c.sgr);
  }
}

// The first frame clears and paints all 2000 cells; later frames send only what changed.
TEST(TerminalRenderer, SendsOnlyChangedCells) {
  ScreenModel screen;
  StringSink sink;
  TerminalRenderer renderer(sink);
  renderer.present(screen);
  EXPECT_NE(sink.text.find("\x1b[2J"), std::string::npos);
  EXPECT_GE(sink.text.size(), 2000u);

  sink.text.clear();
  renderer.present(screen);
  EXPECT_EQ(sink.text, "") << "nothing changed, nothing sent";

  screen.move_cursor(3, 10);
  screen.set_colors(15, 1);
  screen.print_line(
      "\x18"
      "B");
  renderer.present(screen);
  EXPECT_EQ(sink.text, "\x1b[?25l\x1b[3;10H\x1b[0;97;44m↑B\x1b[4;1H\x1b[?25h");
}

// Bells go out with the frame; a cursor move alone moves the terminal's cursor.
TEST(TerminalRenderer, BellsAndCursor) {
  ScreenModel screen;
  StringSink sink;
  TerminalRenderer renderer(sink);
  renderer.present(screen);
  sink.text.clear();
  screen.ring_bell();
  renderer.present(screen);
  EXPECT_EQ(sink.text, "\a\x1b[1;1H\x1b[?25h");
  sink.text.clear();
  screen.move_cursor(17, 1);
  renderer.present(screen);
  EXPECT_EQ(sink.text, "\x1b[?25l\x1b[17;1H\x1b[?25h");
}

// After the last column the renderer moves the cursor explicitly instead of trusting the wrap.
TEST(TerminalRenderer, NeverRelyOnTheTerminalsWrap) {
  ScreenModel screen;
  StringSink sink;
  TerminalRenderer renderer(sink);
  renderer.present(screen);
  sink.text.clear();
  screen.move_cursor(5, 80);
  screen.print_line("ab");
  renderer.present(screen);
  EXPECT_EQ(sink.text, "\x1b[?25l\x1b[5;80H\x1b[0;37;40ma\x1b[6;1Hb\x1b[7;1H\x1b[?25h");
}

// After invalidate (a resize) everything is painted again.
TEST(TerminalRenderer, InvalidateRepaintsEverything) {
  ScreenModel screen;
  StringSink sink;
  TerminalRenderer renderer(sink);
  renderer.present(screen);
  const std::size_t full = sink.text.size();
  sink.text.clear();
  renderer.invalidate();
  renderer.present(screen);
  EXPECT_EQ(sink.text.size(), full);
}

}  // namespace
}  // namespace front_end
