#include "front_end/core/terminal_renderer.h"

#include "front_end/core/cp437.h"

namespace front_end {

namespace {

// DOS colour numbers 0-7 in ANSI order: DOS 1 is blue, ANSI 4; DOS 4 is red, ANSI 1.
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Unchanged cells up to this many are sent again rather than jumped over.
constexpr int kShortestJump = 6;

void append_move(std::string& frame, int row, int column) {
  frame += "\x1b[";
  frame += std::to_string(row);
  frame += ';';
  frame += std::to_string(column);
  frame += 'H';
}

void append_cell(std::string& frame, const ScreenModel::Cell& cell, int& attribute_shown) {
  if (cell.attribute != attribute_shown) {
    frame += "\x1b[" + sgr_of_attribute(cell.attribute) + "m";
    attribute_shown = cell.attribute;
  }
  frame += cp437_glyph(cell.byte);
}

}  // namespace

std::string sgr_of_attribute(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  std::string sgr = "0;";
  sgr += std::to_string((foreground >= 8 ? 90 : 30) + kAnsiOfDos[foreground % 8]);
  sgr += ';';
  sgr += std::to_string(40 + kAnsiOfDos[background]);
  if (blink) sgr += ";5";
  return sgr;
}

void TerminalRenderer::present(ScreenModel& model) {
  const std::string frame = next_frame(model);
  if (!frame.empty()) output_.write(frame);
}

std::string TerminalRenderer::next_frame(ScreenModel& model) {
  std::string frame;
  if (!valid_) frame += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
  int row_at = 0;  // where the terminal's cursor stands while drawing; 0: unknown
  int column_at = 0;
  int attribute_shown = -1;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const ScreenModel::Cell& cell = model.cell(row, column);
      auto& shown = shown_[(row - 1) * ScreenModel::kColumns + (column - 1)];
      if (valid_ && cell == shown) continue;
      if (frame.empty()) frame += "\x1b[?25l";  // hide the cursor while drawing
      if (row == row_at && column_at > 0 && column > column_at &&
          column - column_at <= kShortestJump) {
        // Sending a few unchanged cells again is shorter than a cursor move over them.
        for (int skipped = column_at; skipped < column; ++skipped) {
          append_cell(frame, model.cell(row, skipped), attribute_shown);
        }
      } else if (row != row_at || column != column_at) {
        append_move(frame, row, column);
      }
      append_cell(frame, cell, attribute_shown);
      shown = cell;
      row_at = row;
      // After the last column the terminal's cursor waits to wrap: its position is not known.
      column_at = column < ScreenModel::kColumns ? column + 1 : 0;
    }
  }
  valid_ = true;
  for (int bells = model.take_bells(); bells > 0; --bells) frame += '\a';
  const bool drew = !frame.empty();
  if (drew || model.cursor_row() != cursor_row_ || model.cursor_column() != cursor_column_) {
    if (!drew) frame += "\x1b[?25l";
    append_move(frame, model.cursor_row(), model.cursor_column());
    frame += "\x1b[?25h";
    cursor_row_ = model.cursor_row();
    cursor_column_ = model.cursor_column();
  }
  return frame;
}

}  // namespace front_end
