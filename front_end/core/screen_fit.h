// Whether the terminal or console window can show the 80 x 25 screen, and what
// the session must do about it: while it cannot, one line says so in place of
// the screen; once it can again, everything is drawn again. Pure: each system's
// session measures its screen and draws what this decides.
#pragma once

#include <string>

namespace front_end {

/// True when a screen of `columns` x `rows` holds the 80 x 25 screen.
bool holds_screen(int columns, int rows);

/// What the session must do after a look at its screen's size.
struct FitChange {
  std::string notice;       ///< The line to show in place of the screen; "" when none is new.
  bool fits_again = false;  ///< The screen holds the 80 x 25 screen again after it did not.
};

/// Follows the size of the screen while the front end runs.
class ScreenFit {
 public:
  /// The one line (UTF-8) that refuses a screen of this size, in the system's own words.
  using Refusal = std::string (*)(int columns, int rows);

  /// Refuses a screen too small with `refusal`.
  explicit ScreenFit(Refusal refusal) : refusal_(refusal) {}

  /// Takes the screen's size now: the refusal line when the screen has become too small, or has
  /// changed its size while too small (the line gives the size); fits_again when it holds the
  /// screen again, which also asks for everything to be drawn again.
  FitChange measure(int columns, int rows);

  /// True while the screen holds the 80 x 25 screen; true before the first look.
  bool fits() const { return fits_; }

  /// The next measure shows the refusal line again even at the same size: something else may
  /// have written over it.
  void show_notice_again() { notice_columns_ = notice_rows_ = 0; }

  /// Everything must be drawn again (a frame was lost, or the screen was written over), as soon
  /// as the screen holds it.
  void need_repaint() { repaint_ = true; }

  /// True when everything must be drawn again and the screen holds it.
  bool repaint_due() const { return fits_ && repaint_; }

  /// True once when everything must be drawn again and the screen holds it.
  bool take_repaint();

 private:
  Refusal refusal_;
  bool fits_ = true;
  bool repaint_ = false;
  int notice_columns_ = 0;  // the size that the notice on show gives
  int notice_rows_ = 0;
};

}  // namespace front_end
