// The frames handed to the page: only the rows that changed, their text, the cursor and the bells.
#include "front_end/web/page_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace front_end {
namespace {

// Keeps what the presenter hands the page.
class RecordingPageScreen : public PageScreen {
 public:
  struct Draw {
    std::uint32_t changed_rows;
    int cursor_row;
    int cursor_column;
    std::uint8_t first_cell_byte;  // of the first changed row
    std::uint32_t continued_rows;
    MenuMark menu;
  };
  std::vector<Draw> draws;
  std::vector<std::pair<int, std::string>> texts;
  int rings = 0;

  void draw(const PageFrame& frame) override {
    int first = 0;
    while (first < 25 && !(frame.changed_rows & (1u << first))) ++first;
    draws.push_back({frame.changed_rows, frame.cursor_row, frame.cursor_column,
                     first < 25 ? frame.cells[2 * 80 * first] : std::uint8_t{0},
                     frame.continued_rows, frame.menu});
  }
  void show_row_text(int row, std::string_view utf8) override {
    texts.emplace_back(row, std::string(utf8));
  }
  void ring() override { ++rings; }
};

class PagePresenterTest : public ::testing::Test {
 protected:
  ScreenModel model;
  RecordingPageScreen page;
  PagePresenter presenter{page};
};

TEST_F(PagePresenterTest, FirstFrameDrawsEveryRow) {
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u);
  EXPECT_EQ(page.draws[0].changed_rows, (1u << 25) - 1);
  EXPECT_EQ(page.texts.size(), 25u);
}

TEST_F(PagePresenterTest, OnlyTheRowsThatChanged) {
  presenter.present(model);
  page = {};
  model.move_cursor(3, 1);
  model.print_line("\x82t\x82");
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u);
  EXPECT_EQ(page.draws[0].changed_rows, 1u << 2);
  EXPECT_EQ(page.draws[0].first_cell_byte, 0x82);
  EXPECT_EQ(page.draws[0].cursor_row, 4);
  EXPECT_EQ(page.draws[0].cursor_column, 1);
  ASSERT_EQ(page.texts.size(), 1u);
  EXPECT_EQ(page.texts[0], (std::pair<int, std::string>{3, "été"}));
}

// A bar that changes colour only is drawn again; its text is handed over again unchanged.
TEST_F(PagePresenterTest, ColoursAloneChangeARow) {
  model.move_cursor(11, 32);
  model.print_line("Patcher");
  presenter.present(model);
  page = {};
  model.set_colors(15, 1);
  model.move_cursor(11, 32);
  model.print_line("Patcher");
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u);
  EXPECT_EQ(page.draws[0].changed_rows, 1u << 10);
}

TEST_F(PagePresenterTest, NothingChangedHandsNothing) {
  presenter.present(model);
  page = {};
  presenter.present(model);
  EXPECT_TRUE(page.draws.empty());
  EXPECT_TRUE(page.texts.empty());
}

TEST_F(PagePresenterTest, CursorMovesAndBells) {
  presenter.present(model);
  page = {};
  model.move_cursor(20, 7);
  model.ring_bell();
  model.ring_bell();
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u);
  EXPECT_EQ(page.draws[0].changed_rows, 0u);
  EXPECT_EQ(page.draws[0].cursor_row, 20);
  EXPECT_EQ(page.draws[0].cursor_column, 7);
  EXPECT_EQ(page.rings, 2);
}

// The page learns which rows are one line and which form the menu, with the frame that shows
// them, and again whenever they change alone.
TEST_F(PagePresenterTest, LinesAndMenuGoWithTheFrame) {
  presenter.present(model);
  page = {};
  model.print_line(std::string(100, 'a'));
  const MenuMark menu{11, 6, 32, 16, 2};
  model.mark_menu(menu);
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u);
  EXPECT_EQ(page.draws[0].continued_rows, 1u << 1);
  EXPECT_EQ(page.draws[0].menu, menu);
  page = {};
  model.mark_menu({11, 6, 32, 16, 3});
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u) << "the selection alone changed";
  EXPECT_EQ(page.draws[0].menu.selected, 3);
  page = {};
  presenter.present(model);
  EXPECT_TRUE(page.draws.empty());
}

TEST_F(PagePresenterTest, InvalidateDrawsEverythingAgain) {
  presenter.present(model);
  presenter.invalidate();
  page = {};
  presenter.present(model);
  ASSERT_EQ(page.draws.size(), 1u);
  EXPECT_EQ(page.draws[0].changed_rows, (1u << 25) - 1);
}

}  // namespace
}  // namespace front_end
