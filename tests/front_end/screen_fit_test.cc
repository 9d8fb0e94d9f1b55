// The size of the terminal or console window decides what it shows: the screen, or one refusal
// line with the size; the rules are the same on every system.
#include "front_end/core/screen_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace front_end {
namespace {

std::string refusal(int columns, int rows) {
  return "trop petit : " + std::to_string(columns) + " x " + std::to_string(rows);
}

// A run of sizes, each with what the session must then show.
TEST(ScreenFit, SizesInTurn) {
  struct Step {
    int columns;
    int rows;
    std::string notice;
    bool fits_again;
    bool fits;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a screen that holds the 80 x 25 screen shows it, with nothing to redo",
       {{80, 25, "", false, true}, {100, 40, "", false, true}, {80, 25, "", false, true}}},
      {"too small, then large enough again",
       {{70, 20, refusal(70, 20), false, false},
        {80, 25, "", true, true},
        {80, 25, "", false, true}}},
      {"the notice is written once per size while the screen is too small",
       {{80, 25, "", false, true},
        {79, 25, refusal(79, 25), false, false},
        {79, 25, "", false, false},
        {60, 20, refusal(60, 20), false, false},
        {60, 20, "", false, false},
        {120, 30, "", true, true}}},
      {"too small again, at the size that an earlier notice gave",
       {{70, 20, refusal(70, 20), false, false},
        {90, 30, "", true, true},
        {70, 20, refusal(70, 20), false, false}}},
      {"one line short", {{80, 24, refusal(80, 24), false, false}, {80, 25, "", true, true}}},
      {"one column short", {{79, 40, refusal(79, 40), false, false}, {81, 25, "", true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFit fit(refusal);
    EXPECT_TRUE(fit.fits()) << "before the first look";
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::to_string(step.columns) + " x " + std::to_string(step.rows));
      const FitChange change = fit.measure(step.columns, step.rows);
      EXPECT_EQ(change.notice, step.notice);
      EXPECT_EQ(change.fits_again, step.fits_again);
      EXPECT_EQ(fit.fits(), step.fits);
    }
  }
}

// A repaint asked for while the screen is too small waits until it fits; coming back to a
// fitting size asks for one by itself.
TEST(ScreenFit, RepaintsOnlyWhenTheScreenHoldsIt) {
  ScreenFit fit(refusal);
  EXPECT_FALSE(fit.take_repaint());
  fit.need_repaint();
  EXPECT_TRUE(fit.repaint_due());
  EXPECT_TRUE(fit.take_repaint());
  EXPECT_FALSE(fit.take_repaint()) << "once";

  fit.measure(70, 20);
  fit.need_repaint();
  EXPECT_FALSE(fit.repaint_due());
  EXPECT_FALSE(fit.take_repaint());
  fit.measure(80, 25);
  EXPECT_TRUE(fit.take_repaint());
  EXPECT_FALSE(fit.take_repaint());

  fit.measure(70, 20);
  fit.measure(80, 25);
  EXPECT_TRUE(fit.take_repaint()) << "back to a fitting size";
}

// Written over, the notice is shown again at the same size when asked.
TEST(ScreenFit, NoticeShownAgainWhenAsked) {
  ScreenFit fit(refusal);
  EXPECT_EQ(fit.measure(70, 20).notice, refusal(70, 20));
  EXPECT_EQ(fit.measure(70, 20).notice, "");
  fit.show_notice_again();
  EXPECT_EQ(fit.measure(70, 20).notice, refusal(70, 20));
}

}  // namespace
}  // namespace front_end
