#include "front_end/core/screen_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "front_end/core/failure.h"

namespace front_end {
namespace {

// Fills every row with its label, "ligne 01" to "ligne 25", so that moves are visible.
void label_rows(ScreenModel& screen) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    screen.move_cursor(row, 1);
    screen.write((row < 10 ? "ligne 0" : "ligne ") + std::to_string(row));
  }
}

std::string row(const ScreenModel& screen, int number) {
  return screen.trimmed_row_text(number);
}

struct PrintCase {
  const char* name;
  int start_row;
  int start_column;
  std::string text;
  std::map<int, std::string> rows;  // rows expected after the print, trailing blanks cut
  int end_row;
  int end_column;
};

// print_line on a screen whose rows carry their labels: wrap, scroll, controls, untouched cells.
TEST(ScreenModel, PrintLineCases) {
  const std::string x80(80, 'x');
  const PrintCase cases[] = {
      {"plain text overwrites the row's start",
       3,
       1,
       "Bonjour",
       {{3, "Bonjour3"}, {4, "ligne 04"}},
       4,
       1},
      {"an empty text only ends the line", 5, 4, "", {{5, "ligne 05"}, {6, "ligne 06"}}, 6, 1},
      {"exactly 80 characters take one row", 1, 1, x80, {{1, x80}, {2, "ligne 02"}}, 2, 1},
      {"the 81st character goes on the next row",
       1,
       1,
       x80 + "y",
       {{1, x80}, {2, "yigne 02"}, {3, "ligne 03"}},
       3,
       1},
      {"wrap from column 75",
       3,
       75,
       "ABCDEFGHIJ",
       {{3, "ligne 03" + std::string(66, ' ') + "ABCDEF"}, {4, "GHIJe 04"}},
       5,
       1},
      {"a line break from row 24 scrolls rows 1-24 and keeps row 25",
       24,
       1,
       "bas",
       {{1, "ligne 02"}, {22, "ligne 23"}, {23, "basne 24"}, {24, ""}, {25, "ligne 25"}},
       24,
       1},
      {"a wrap on row 24 scrolls too",
       24,
       78,
       "WXYZ",
       {{1, "ligne 03"},
        {22, "ligne 24" + std::string(69, ' ') + "WXY"},
        {23, "Z"},
        {24, ""},
        {25, "ligne 25"}},
       24,
       1},
      {"row 25 is outside the window: nothing scrolls",
       25,
       1,
       "statut",
       {{1, "ligne 01"}, {24, "ligne 24"}, {25, "statut25"}},
       25,
       1},
      {"tab goes to the next multiple of eight with blanks",
       2,
       1,
       "a\tb",
       {{2, "a       b"}},
       3,
       1},
      {"carriage return goes back to column 1", 2, 1, "abc\rX", {{2, "Xbcne 02"}}, 3, 1},
      {"line feed goes to column 1 of the next row",
       2,
       1,
       "ab\ncd",
       {{2, "abgne 02"}, {3, "cdgne 03"}},
       4,
       1},
      {"codes 24 and 25 show arrows", 2, 1, "\x18\x19", {{2, "↑↓gne 02"}}, 3, 1},
      {"the bell shows nothing", 2, 1, "a\ab", {{2, "abgne 02"}}, 3, 1},
      {"28 moves right over a cell",
       2,
       1,
       "a\x1c"
       "b",
       {{2, "aibne 02"}},
       3,
       1},
      {"29 moves left",
       2,
       3,
       "a\x1d"
       "b",
       {{2, "libne 02"}},
       3,
       1},
      {"30 moves up, 31 down",
       5,
       1,
       "a\x1e"
       "b\x1f\x1f"
       "c",
       {{4, "lbgne 04"}, {5, "aigne 05"}, {6, "licne 06"}},
       7,
       1},
      {"11 goes home",
       5,
       1,
       "a\x0b"
       "b",
       {{1, "bigne 01"}, {5, "aigne 05"}},
       2,
       1},
      {"12 clears the window and goes home",
       5,
       1,
       "a\x0c"
       "b",
       {{1, "b"}, {5, ""}, {25, "ligne 25"}},
       2,
       1},
      {"code 8 and other low codes are glyphs", 2, 1, "\x08\x01\x1b", {{2, "◘☺←ne 02"}}, 3, 1},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    label_rows(screen);
    screen.move_cursor(c.start_row, c.start_column);
    screen.print_line(c.text);
    for (const auto& [number, expected] : c.rows) {
      EXPECT_EQ(row(screen, number), expected) << "row " << number;
    }
    EXPECT_EQ(screen.cursor_row(), c.end_row);
    EXPECT_EQ(screen.cursor_column(), c.end_column);
  }
}

// The bell is asked for once per code 7 and then forgotten.
TEST(ScreenModel, BellsAreCountedOnce) {
  ScreenModel screen;
  screen.print_line("\a\a");
  screen.ring_bell();
  EXPECT_EQ(screen.take_bells(), 3);
  EXPECT_EQ(screen.take_bells(), 0);
}

// The attribute byte: blink x 128 + (background mod 8) x 16 + foreground mod 16.
TEST(ScreenModel, ColoursMakeTheAttributeByte) {
  const struct {
    int foreground;
    int background;
    int attribute;
  } cases[] = {{7, 0, 0x07},  {15, 1, 0x1F},  {0, 7, 0x70}, {15, 0, 0x0F},
               {20, 2, 0xA4}, {31, 15, 0xFF}, {7, 9, 0x17}, {16, 8, 0x80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
    ScreenModel screen;
    screen.set_colors(c.foreground, c.background);
    screen.print_line("A");
    EXPECT_EQ(screen.cell(1, 1).attribute, c.attribute);
    EXPECT_EQ(screen.cell(1, 2).attribute, 0x07);  // not reached: as it was
  }
}

// The row that scrolling blanks takes the current colours.
TEST(ScreenModel, ScrollingBlanksRow24InTheCurrentColours) {
  ScreenModel screen;
  screen.set_colors(15, 1);
  screen.move_cursor(24, 1);
  screen.print_line("x");
  EXPECT_EQ(screen.cell(24, 1), (ScreenModel::Cell{' ', 0x1F}));
  EXPECT_EQ(screen.cell(23, 1), (ScreenModel::Cell{'x', 0x1F}));
  EXPECT_EQ(screen.cell(25, 1), (ScreenModel::Cell{' ', 0x07}));
}

// clear_screen blanks rows 1-24 in the current colours, keeps row 25, and homes the cursor.
TEST(ScreenModel, ClearScreenKeepsRow25) {
  ScreenModel screen;
  label_rows(screen);
  screen.set_colors(14, 4);
  screen.clear_screen();
  for (int number = 1; number <= 24; ++number) {
    EXPECT_EQ(row(screen, number), "") << number;
    EXPECT_EQ(screen.cell(number, 80).attribute, 0x4E) << number;
  }
  EXPECT_EQ(row(screen, 25), "ligne 25");
  EXPECT_EQ(screen.cell(25, 1).attribute, 0x07);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

// Colours and positions out of range are "Illegal function call"; the edges are allowed.
TEST(ScreenModel, RangeChecks) {
  ScreenModel screen;
  const std::function<void()> bad[] = {
      [&] { screen.set_colors(32, 0); }, [&] { screen.set_colors(0, 16); },
      [&] { screen.set_colors(-1, 0); }, [&] { screen.set_colors(0, -1); },
      [&] { screen.move_cursor(0, 1); }, [&] { screen.move_cursor(26, 1); },
      [&] { screen.move_cursor(1, 0); }, [&] { screen.move_cursor(1, 81); },
  };
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    SCOPED_TRACE(i);
    try {
      bad[i]();
      ADD_FAILURE() << "no failure";
    } catch (const PlatformFailure& failure) {
      EXPECT_STREQ(failure.what(), "Illegal function call");
    }
  }
  EXPECT_NO_THROW(screen.set_colors(31, 15));
  EXPECT_NO_THROW(screen.set_colors(0, 0));
  EXPECT_NO_THROW(screen.move_cursor(25, 80));
  EXPECT_NO_THROW(screen.move_cursor(1, 1));
}

// The text dump shows glyphs and cuts trailing blanks.
TEST(ScreenModel, DumpShowsGlyphs) {
  ScreenModel screen;
  screen.print_line("S\x82lection \x18");
  screen.move_cursor(25, 1);
  screen.write("bas");
  EXPECT_EQ(screen.dump(), "Sélection ↑" + std::string(24, '\n') + "bas");
}

// A row continues the row above only when its text came there by a wrap; a line break, a move,
// a clear or a scroll that takes the row above away ends that.
TEST(ScreenModel, RowsJoinedByAWrapAreOneLine) {
  ScreenModel screen;
  screen.print_line(std::string(170, 'a'));  // rows 1 to 3
  screen.print_line("b");                    // row 4, after a line break
  EXPECT_FALSE(screen.row_continues(1));
  EXPECT_TRUE(screen.row_continues(2));
  EXPECT_TRUE(screen.row_continues(3));
  EXPECT_FALSE(screen.row_continues(4));
  screen.move_cursor(2, 1);
  screen.write("c");  // the row written afresh from its start
  EXPECT_FALSE(screen.row_continues(2));
  EXPECT_TRUE(screen.row_continues(3));
  ScreenModel scrolled;
  scrolled.print_line(std::string(170, 'a'));
  scrolled.move_cursor(24, 1);
  scrolled.write(std::string(85, 'd'));  // wraps from row 24: rows 1-24 scroll once
  EXPECT_FALSE(scrolled.row_continues(1)) << "the row above it scrolled away";
  EXPECT_TRUE(scrolled.row_continues(2)) << "row 3 moved up";
  EXPECT_FALSE(scrolled.row_continues(23));
  EXPECT_TRUE(scrolled.row_continues(24));
  screen.move_cursor(25, 75);
  screen.write("eeeeeeeeee");  // row 25 wraps onto itself
  EXPECT_FALSE(screen.row_continues(25));
  screen.clear_screen();
  for (int row = 1; row <= ScreenModel::kWindowRows; ++row) EXPECT_FALSE(screen.row_continues(row));
}

// The menu's mark stays until the screen is cleared or scrolls.
TEST(ScreenModel, MenuMarkLastsUntilClearOrScroll) {
  ScreenModel screen;
  EXPECT_EQ(screen.menu().first_row, 0);
  const MenuMark menu{11, 6, 32, 16, 3};
  screen.mark_menu(menu);
  screen.move_cursor(11, 32);
  screen.print_line("Patcher");
  EXPECT_EQ(screen.menu(), menu);
  screen.clear_screen();
  EXPECT_EQ(screen.menu().first_row, 0);
  screen.mark_menu(menu);
  screen.move_cursor(24, 1);
  screen.print_line("");
  EXPECT_EQ(screen.menu().first_row, 0);
}

}  // namespace
}  // namespace front_end
