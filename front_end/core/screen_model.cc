#include "front_end/core/screen_model.h"

#include <algorithm>

#include "front_end/core/cp437.h"
#include "front_end/core/failure.h"

namespace front_end {

namespace {
constexpr int kTabWidth = 8;
}  // namespace

void ScreenModel::clear_screen() noexcept {
  for (int row = 1; row <= kWindowRows; ++row) blank_row(row);
  menu_ = MenuMark{};
  row_ = 1;
  column_ = 1;
  wrap_pending_ = false;
}

void ScreenModel::set_colors(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw PlatformFailure(failure_message::kIllegalFunctionCall);
  }
  const int blink = foreground >= 16 ? 1 : 0;
  attribute_ = static_cast<std::uint8_t>(blink * 128 + (background % 8) * 16 + foreground % 16);
}

void ScreenModel::move_cursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw PlatformFailure(failure_message::kIllegalFunctionCall);
  }
  row_ = row;
  column_ = column;
  wrap_pending_ = false;
}

void ScreenModel::print_line(std::string_view cp437) {
  write(cp437);
  new_line();
}

void ScreenModel::write(std::string_view cp437) {
  for (char c : cp437) write_char(static_cast<std::uint8_t>(c));
}

void ScreenModel::write_char(std::uint8_t byte) noexcept {
  switch (byte) {
    case 7:
      ring_bell();
      return;
    case 9:  // the console expands a tab into blanks up to the next multiple of eight
      do {
        put_glyph(' ');
      } while (!wrap_pending_ && (column_ - 1) % kTabWidth != 0);
      return;
    case 10:  // Linux programs end their lines with a bare line feed
      new_line();
      return;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      clear_screen();
      return;
    case 13:
      column_ = 1;
      break;
    case 28:
      column_ = std::min(column_ + 1, kColumns);
      break;
    case 29:
      column_ = std::max(column_ - 1, 1);
      break;
    case 30:
      row_ = std::max(row_ - 1, 1);
      break;
    case 31:
      if (row_ < kWindowRows) ++row_;
      break;
    default:
      put_glyph(byte);
      return;
  }
  wrap_pending_ = false;
}

void ScreenModel::put_glyph(std::uint8_t byte) noexcept {
  const bool wrapped = wrap_pending_;
  if (wrapped) new_line();
  // A row is one line with the row above when its first column came by a wrap (row 25, outside
  // the window, wraps onto itself).
  if (column_ == 1) continues_[row_ - 1] = wrapped && row_ != kRows;
  cells_[index(row_, column_)] = Cell{byte, attribute_};
  if (column_ < kColumns) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
}

void ScreenModel::new_line() noexcept {
  column_ = 1;
  wrap_pending_ = false;
  if (row_ < kWindowRows) {
    ++row_;
  } else if (row_ == kWindowRows) {
    scroll_window();
  }
  // Row 25 lies outside the window: nothing is below it, so the cursor stays on it.
}

int ScreenModel::take_bells() {
  const int bells = pending_bells_;
  pending_bells_ = 0;
  return bells;
}

std::string ScreenModel::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += cp437_glyph(cell(row, column).byte);
  return text;
}

std::string ScreenModel::trimmed_row_text(int row) const {
  std::string text = row_text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ScreenModel::dump() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    text += trimmed_row_text(row);
    if (row < kRows) text += '\n';
  }
  return text;
}

void ScreenModel::scroll_window() noexcept {
  std::copy(cells_.begin() + kColumns, cells_.begin() + kWindowRows * kColumns, cells_.begin());
  std::copy(continues_.begin() + 1, continues_.begin() + kWindowRows, continues_.begin());
  continues_[0] = false;
  blank_row(kWindowRows);
  menu_ = MenuMark{};
}

void ScreenModel::blank_row(int row) noexcept {
  std::fill_n(cells_.begin() + index(row, 1), kColumns, Cell{' ', attribute_});
  continues_[row - 1] = false;
}

}  // namespace front_end
