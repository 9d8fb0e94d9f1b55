#include "front_end/web/page_presenter.h"

#include <cstddef>

namespace front_end {

// The page reads the mirror's copy as its cell buffer: a CP437 byte, then an attribute.
static_assert(sizeof(ScreenModel::Cell) == 2 && offsetof(ScreenModel::Cell, byte) == 0 &&
              offsetof(ScreenModel::Cell, attribute) == 1);

void PagePresenter::present(ScreenModel& model) {
  const ScreenFrame frame = mirror_.next_frame(model);
  PageFrame page;
  page.cells = reinterpret_cast<const std::uint8_t*>(mirror_.shown().data());
  for (const CellRun& run : frame.runs) page.changed_rows |= std::uint32_t{1} << (run.row - 1);
  page.cursor_row = frame.cursor_row;
  page.cursor_column = frame.cursor_column;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    if (model.row_continues(row)) page.continued_rows |= std::uint32_t{1} << (row - 1);
  }
  page.menu = model.menu();
  const bool lines_changed = page.continued_rows != continued_rows_ || !(page.menu == menu_);
  if (page.changed_rows != 0 || frame.cursor_moved || frame.whole || lines_changed) {
    screen_.draw(page);
    continued_rows_ = page.continued_rows;
    menu_ = page.menu;
  }
  for (const CellRun& run : frame.runs) {
    screen_.show_row_text(run.row, model.trimmed_row_text(run.row));
  }
  for (int bell = 0; bell < frame.bells; ++bell) screen_.ring();
}

}  // namespace front_end
