#include "front_end/core/screen_fit.h"

#include "front_end/core/screen_model.h"

namespace front_end {

bool holds_screen(int columns, int rows) {
  return columns >= ScreenModel::kColumns && rows >= ScreenModel::kRows;
}

FitChange ScreenFit::measure(int columns, int rows) {
  FitChange change;
  if (holds_screen(columns, rows)) {
    change.fits_again = !fits_;
    if (change.fits_again) repaint_ = true;
    fits_ = true;
    return change;
  }
  // The notice stays as it is until the size that it gives is wrong.
  if (fits_ || columns != notice_columns_ || rows != notice_rows_) {
    change.notice = refusal_(columns, rows);
    notice_columns_ = columns;
    notice_rows_ = rows;
  }
  fits_ = false;
  return change;
}

bool ScreenFit::take_repaint() {
  if (!repaint_due()) return false;
  repaint_ = false;
  return true;
}

}  // namespace front_end
