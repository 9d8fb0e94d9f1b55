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
};

}  // namespace front_end
