#include "front_end/windows/console_renderer.h"

#include "front_end/core/cp437.h"
#include "front_end/windows/wide_text.h"

namespace front_end {

namespace {

// The UTF-16 glyph of each CP437 byte; every one lies in the Basic Multilingual Plane.
const std::array<wchar_t, 256>& wide_glyphs() {
  static const std::array<wchar_t, 256> glyphs = [] {
    std::array<wchar_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      const std::wstring glyph = wide_from_utf8(cp437_glyph(static_cast<std::uint8_t>(byte)));
      table[byte] = glyph.empty() ? L' ' : glyph[0];
    }
    return table;
  }();
  return glyphs;
}

}  // namespace

CHAR_INFO console_cell(const ScreenModel::Cell& cell) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = wide_glyphs()[cell.byte];
  info.Attributes = cell.attribute;  // DOS and the console share the attribute's bit layout
  return info;
}

ConsoleFrame ConsoleRenderer::next_frame(ScreenModel& model) {
  ConsoleFrame frame;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    int first = 0;
    int last = 0;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const auto& shown = shown_[(row - 1) * ScreenModel::kColumns + (column - 1)];
      if (valid_ && model.cell(row, column) == shown) continue;
      if (first == 0) first = column;
      last = column;
    }
    if (first == 0) continue;
    ConsoleSpan span{row, first, {}};
    for (int column = first; column <= last; ++column) {
      const ScreenModel::Cell& cell = model.cell(row, column);
      span.cells.push_back(console_cell(cell));
      shown_[(row - 1) * ScreenModel::kColumns + (column - 1)] = cell;
    }
    frame.spans.push_back(std::move(span));
  }
  valid_ = true;
  frame.bells = model.take_bells();
  if (!frame.spans.empty() || model.cursor_row() != cursor_row_ ||
      model.cursor_column() != cursor_column_) {
    frame.move_cursor = true;
    cursor_row_ = model.cursor_row();
    cursor_column_ = model.cursor_column();
  }
  return frame;
}

void ConsoleRenderer::present(ScreenModel& model) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(output_, &info)) {
    const COORD origin{info.srWindow.Left, info.srWindow.Top};
    if (origin.X != origin_.X || origin.Y != origin_.Y) {
      origin_ = origin;
      valid_ = false;
    }
  } else if (origin_.X < 0) {
    origin_ = COORD{0, 0};
  }
  const ConsoleFrame frame = next_frame(model);
  for (const ConsoleSpan& span : frame.spans) {
    const SHORT left = static_cast<SHORT>(origin_.X + span.first_column - 1);
    const SHORT top = static_cast<SHORT>(origin_.Y + span.row - 1);
    SMALL_RECT region{left, top, static_cast<SHORT>(left + span.cells.size() - 1), top};
    ::WriteConsoleOutputW(output_, span.cells.data(),
                          COORD{static_cast<SHORT>(span.cells.size()), 1}, COORD{0, 0}, &region);
  }
  for (int bell = 0; bell < frame.bells; ++bell) {
    DWORD written = 0;
    ::WriteConsoleW(output_, L"\a", 1, &written, nullptr);
  }
  if (frame.move_cursor || frame.bells > 0) {
    ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(origin_.X + cursor_column_ - 1),
                                              static_cast<SHORT>(origin_.Y + cursor_row_ - 1)});
  }
}

}  // namespace front_end
