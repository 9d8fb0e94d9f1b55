// Where the screen model is shown: a terminal (escape sequences) or a
// console (cells written directly).
#pragma once

#include "front_end/core/screen_model.h"

namespace front_end {

/// Mirrors the screen model onto what the user sees.
class ScreenPresenter {
 public:
  /// Destroys the presenter.
  virtual ~ScreenPresenter() = default;

  /// Shows what changed since the last call, sounds the bells asked for, and places the cursor.
  virtual void present(ScreenModel& model) = 0;

  /// Makes the next present draw every cell again (after a resize).
  virtual void invalidate() = 0;

  /// True once after the screen changed its size, or was taken back after a command line, when
  /// everything must be drawn again.
  virtual bool take_repaint() { return false; }

  /// Puts the keyboard and screen back in the program's own modes after a command line, which
  /// may have changed them or written on the screen.
  virtual void reclaim_after_command() {}
};

}  // namespace front_end
