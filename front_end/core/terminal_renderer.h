// Mirrors the screen model onto a terminal: the model is drawn at the
// terminal's top-left, each frame sends only the cells that changed, as one
// write, with DOS colours as ANSI colours and CP437 as Unicode glyphs.
#pragma once

#include <array>
#include <string>

#include "front_end/core/screen_model.h"
#include "front_end/core/screen_presenter.h"
#include "front_end/core/terminal_io.h"

namespace front_end {

/// Sends frames of a screen model to an output sink.
class TerminalRenderer : public ScreenPresenter {
 public:
  /// Draws onto `output`; the first frame repaints everything.
  explicit TerminalRenderer(OutputSink& output) : output_(output) {}

  /// Sends what changed since the last frame, the bells asked for, and the cursor; writes
  /// nothing when nothing changed.
  void present(ScreenModel& model) override;

  /// Builds the frame that present would send, and takes it as sent.
  std::string next_frame(ScreenModel& model);

  /// Makes the next frame clear the terminal and repaint every cell (after a resize).
  void invalidate() override { valid_ = false; }

 private:
  OutputSink& output_;
  std::array<ScreenModel::Cell, ScreenModel::kColumns * ScreenModel::kRows> shown_{};
  bool valid_ = false;
  int cursor_row_ = 0;  // where the terminal's cursor was left visible; 0: unknown
  int cursor_column_ = 0;
};

/// The SGR parameters that show a DOS attribute byte, e.g. "0;97;44" for 15 on 1.
std::string sgr_of_attribute(std::uint8_t attribute);

}  // namespace front_end
