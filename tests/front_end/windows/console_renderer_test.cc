// The console renderer's cells and the runs of changed cells that it writes.
#include "front_end/windows/console_renderer.h"

#include <gtest/gtest.h>

namespace front_end {
namespace {

TEST(ConsoleCell, GlyphsAndAttributes) {
  const struct {
    std::uint8_t byte;
    std::uint8_t attribute;
    wchar_t glyph;
  } cases[] = {
      {'A', 0x07, L'A'}, {24, 0x07, L'\u2191'},   {25, 0x07, L'\u2193'}, {1, 0x0F, L'\u263A'},
      {130, 0x1F, L'é'}, {0xDB, 0x70, L'\u2588'}, {0, 0x07, L' '},       {0xFF, 0x07, L'\u00A0'},
      {'x', 0x9E, L'x'},  // bit 7 stays: the console shows it as a bright background
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    const CHAR_INFO cell = console_cell({c.byte, c.attribute});
    EXPECT_EQ(cell.Char.UnicodeChar, c.glyph);
    EXPECT_EQ(cell.Attributes, c.attribute);
  }
}

// The first frame writes every cell; later frames only the runs that changed, row by row.
TEST(ConsoleRenderer, WritesOnlyWhatChanged) {
  ScreenModel model;
  ConsoleRenderer renderer(INVALID_HANDLE_VALUE);
  const ConsoleFrame first = renderer.next_frame(model);
  ASSERT_EQ(first.spans.size(), 25u);
  for (const ConsoleSpan& span : first.spans) {
    EXPECT_EQ(span.first_column, 1);
    EXPECT_EQ(span.cells.size(), 80u);
  }
  EXPECT_TRUE(first.move_cursor);

  const ConsoleFrame idle = renderer.next_frame(model);
  EXPECT_TRUE(idle.spans.empty());
  EXPECT_FALSE(idle.move_cursor);

  model.move_cursor(3, 5);
  model.set_colors(15, 1);
  model.write("Bonjour");
  model.move_cursor(7, 80);
  model.write("!");
  model.ring_bell();
  const ConsoleFrame changed = renderer.next_frame(model);
  ASSERT_EQ(changed.spans.size(), 2u);
  EXPECT_EQ(changed.spans[0].row, 3);
  EXPECT_EQ(changed.spans[0].first_column, 5);
  ASSERT_EQ(changed.spans[0].cells.size(), 7u);
  EXPECT_EQ(changed.spans[0].cells[0].Char.UnicodeChar, L'B');
  EXPECT_EQ(changed.spans[0].cells[6].Attributes, 0x1F);
  EXPECT_EQ(changed.spans[1].row, 7);
  EXPECT_EQ(changed.spans[1].first_column, 80);
  EXPECT_EQ(changed.bells, 1);
  EXPECT_TRUE(changed.move_cursor);

  renderer.invalidate();
  EXPECT_EQ(renderer.next_frame(model).spans.size(), 25u);
}

}  // namespace
}  // namespace front_end
