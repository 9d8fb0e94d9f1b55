#include "front_end/web/page_presenter.h"

namespace front_end {

void PagePresenter::present(ScreenModel& model) {
  std::uint32_t changed_rows = 0;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    bool changed = !valid_;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const ScreenModel::Cell& cell = model.cell(row, column);
      std::uint8_t* shown = &cells_[2 * ((row - 1) * ScreenModel::kColumns + (column - 1))];
      if (shown[0] == cell.byte && shown[1] == cell.attribute) continue;
      shown[0] = cell.byte;
      shown[1] = cell.attribute;
      changed = true;
    }
    if (changed) changed_rows |= std::uint32_t{1} << (row - 1);
  }
  valid_ = true;
  const bool moved = model.cursor_row() != cursor_row_ || model.cursor_column() != cursor_column_;
  if (changed_rows != 0 || moved) {
    cursor_row_ = model.cursor_row();
    cursor_column_ = model.cursor_column();
    screen_.draw(cells_.data(), changed_rows, cursor_row_, cursor_column_);
  }
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    if (changed_rows & (std::uint32_t{1} << (row - 1))) {
      screen_.show_row_text(row, model.trimmed_row_text(row));
    }
  }
  for (int bells = model.take_bells(); bells > 0; --bells) screen_.ring();
}

}  // namespace front_end
