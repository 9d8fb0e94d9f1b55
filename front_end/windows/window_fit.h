// Whether the console window can show the 80 x 25 screen, and what it shows
// while it cannot: one French line with its size, cut to the window's width.
// Pure: the console layer measures the window and draws what this decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace front_end {

/// One French line (UTF-8) refusing a console window of `columns` x `rows`, or "" when the window
/// holds the 80 x 25 screen.
std::string window_size_problem(int columns, int rows);

/// The line cut into rows of at most `width` characters, at blanks where it can be (a blank at a
/// cut is dropped); a word longer than the width is cut where the row ends.
std::vector<std::wstring> wrap_to_width(std::wstring_view line, int width);

/// What the console must show after a look at its window's size.
struct FitChange {
  std::string notice;    ///< The line to show in place of the screen; "" when none is new.
  bool repaint = false;  ///< The window holds the screen again: every cell is drawn again.
};

/// Follows the size of the console window while the front end runs.
class WindowFit {
 public:
  /// Takes the window's size now: the refusal line when the window has become too small, or
  /// has changed its size while too small (the line gives the size); a repaint when it holds
  /// the screen again.
  FitChange measure(int columns, int rows);

  /// True while the window holds the screen; true before the first look.
  bool fits() const { return fits_; }

 private:
  bool fits_ = true;
  int notice_columns_ = 0;  // the size that the notice on show gives
  int notice_rows_ = 0;
};

}  // namespace front_end
