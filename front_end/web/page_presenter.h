// Shows the screen model on the page: the rows that changed (see
// ScreenMirror) go to the page's canvas, their text to the page's text of the
// screen (for screen readers and tests), with the cursor and the bells.
#pragma once

#include <cstdint>
#include <string_view>

#include "front_end/core/screen_mirror.h"
#include "front_end/core/screen_model.h"
#include "front_end/core/screen_presenter.h"

namespace front_end {

/// Bytes of the page's cell buffer: a CP437 byte and an attribute for each of the 80 x 25 cells,
/// row by row.
inline constexpr int kPageCellBytes = 2 * ScreenModel::kColumns * ScreenModel::kRows;

/// One frame as the page draws it: the cells, the rows drawn again, the cursor, and what the
/// page's text needs to show the screen as lines and entries rather than cells.
struct PageFrame {
  const std::uint8_t* cells = nullptr;  ///< kPageCellBytes bytes, valid during the call
  std::uint32_t changed_rows = 0;       ///< bit (row - 1) for each row drawn again
  int cursor_row = 1;                   ///< the cursor's row, 1-25
  int cursor_column = 1;                ///< the cursor's column, 1-80
  std::uint32_t continued_rows = 0;     ///< bit (row - 1) for each row that continues the row above
  MenuMark menu;                        ///< the rows that form a menu, if any
};

/// What the page shows of the screen.
class PageScreen {
 public:
  /// Destroys the screen.
  virtual ~PageScreen() = default;

  /// Draws the frame's changed rows, puts the cursor, and takes its lines and menu.
  virtual void draw(const PageFrame& frame) = 0;

  /// Replaces the text of a row (1-25): UTF-8, trailing blanks cut.
  virtual void show_row_text(int row, std::string_view utf8) = 0;

  /// Sounds the bell once.
  virtual void ring() = 0;
};

/// Hands the page what changed since the last frame.
class PagePresenter : public ScreenPresenter {
 public:
  /// Draws onto `screen`; the first frame draws every row.
  explicit PagePresenter(PageScreen& screen) : screen_(screen), mirror_(ScreenModel::kColumns) {}

  /// Hands over the rows that changed, their texts, the cursor when it moved, the lines and the
  /// menu when they changed, and the bells.
  void present(ScreenModel& model) override;

  /// Makes the next frame draw every row again.
  void invalidate() override { mirror_.invalidate(); }

 private:
  PageScreen& screen_;
  ScreenMirror mirror_;               // one run a row: the page draws whole rows
  std::uint32_t continued_rows_ = 0;  // as last handed over
  MenuMark menu_;                     // as last handed over
};

}  // namespace front_end
