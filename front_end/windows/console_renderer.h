// Mirrors the screen model onto a Windows console: the cells that changed are
// written with WriteConsoleOutputW at the window's top-left, each CP437 byte
// as its Unicode glyph and the DOS attribute byte as the console attribute
// (the console shows bit 7 as a bright background where DOS blinked).
#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "front_end/core/screen_model.h"
#include "front_end/core/screen_presenter.h"

namespace front_end {

/// The console cell that shows a screen model cell.
CHAR_INFO console_cell(const ScreenModel::Cell& cell);

/// One row's run of changed cells, written with one call.
struct ConsoleSpan {
  int row = 1;                   ///< The model's row, 1-25.
  int first_column = 1;          ///< The model's column of cells[0], 1-80.
  std::vector<CHAR_INFO> cells;  ///< The cells from first_column on.
};

/// What one present changes on the console.
struct ConsoleFrame {
  std::vector<ConsoleSpan> spans;  ///< The runs of changed cells, top to bottom.
  int bells = 0;                   ///< Bells to sound.
  bool move_cursor = false;        ///< The cursor must be placed at the model's cursor.
};

/// Draws a screen model onto a console screen buffer.
class ConsoleRenderer : public ScreenPresenter {
 public:
  /// Draws onto `output`, which the caller keeps open; the first present draws every cell.
  explicit ConsoleRenderer(HANDLE output) : output_(output) {}

  /// Writes what changed, sounds the bells and places the cursor; a window that moved within
  /// the screen buffer is drawn whole at its new place.
  void present(ScreenModel& model) override;

  /// The next present draws every cell.
  void invalidate() override { valid_ = false; }

  /// Works out what the next present writes, and takes it as written.
  ConsoleFrame next_frame(ScreenModel& model);

 private:
  HANDLE output_;
  std::array<ScreenModel::Cell, ScreenModel::kColumns * ScreenModel::kRows> shown_{};
  bool valid_ = false;
  int cursor_row_ = 0;  // where the cursor was placed; 0: not yet
  int cursor_column_ = 0;
  COORD origin_{-1, -1};  // the window's top-left in the screen buffer when last drawn
};

}  // namespace front_end
