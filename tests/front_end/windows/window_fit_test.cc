// The console window's size decides what it shows: the screen, or the refusal
// line with the size, cut to the window's width.
#include "front_end/windows/window_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace front_end {
namespace {

std::string refusal(const std::string& size) {
  return "La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes (elle en a " +
         size + ").";
}

// The start-up refusal and the running notice share this line.
TEST(WindowSizeProblem, Table) {
  const struct {
    int columns;
    int rows;
    std::string problem;
  } cases[] = {
      {80, 25, ""},
      {81, 26, ""},
      {200, 60, ""},
      {79, 25, refusal("79 x 25")},
      {80, 24, refusal("80 x 24")},
      {70, 20, refusal("70 x 20")},
      {120, 10, refusal("120 x 10")},
      {1, 1, refusal("1 x 1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    EXPECT_EQ(window_size_problem(c.columns, c.rows), c.problem);
  }
}

TEST(WrapToWidth, Table) {
  const struct {
    const char* name;
    std::wstring line;
    int width;
    std::vector<std::wstring> rows;
  } cases[] = {
      {"fits", L"un deux", 7, {L"un deux"}},
      {"cut at the last blank within the width", L"un deux trois", 10, {L"un deux", L"trois"}},
      {"a blank just past the width", L"un deux trois", 7, {L"un deux", L"trois"}},
      {"several rows", L"aa bb cc dd", 5, {L"aa bb", L"cc dd"}},
      {"a word longer than the width", L"abcdefgh ij", 3, {L"abc", L"def", L"gh", L"ij"}},
      {"a width below one counts as one", L"ab", 0, {L"a", L"b"}},
      {"empty", L"", 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap_to_width(c.line, c.width), c.rows);
  }
}

// The refusal line as the notice cuts it in a window of 70 columns: no row wider, no word split.
TEST(WrapToWidth, TheRefusalInANarrowWindow) {
  const std::vector<std::wstring> rows = wrap_to_width(
      L"La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes (elle en a 70 x "
      L"20).",
      70);
  const std::vector<std::wstring> expected = {
      L"La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes",
      L"(elle en a 70 x 20).",
  };
  EXPECT_EQ(rows, expected);
}

// A run of window sizes, each with what the console must then show.
TEST(WindowFit, SizesInTurn) {
  struct Step {
    int columns;
    int rows;
    std::string notice;
    bool repaint;
    bool fits;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a window that holds the screen shows it, with nothing to redo",
       {{80, 25, "", false, true}, {100, 40, "", false, true}, {80, 25, "", false, true}}},
      {"too small, then large enough again",
       {{70, 20, refusal("70 x 20"), false, false},
        {80, 25, "", true, true},
        {80, 25, "", false, true}}},
      {"the notice is written once per size while the window is too small",
       {{80, 25, "", false, true},
        {79, 25, refusal("79 x 25"), false, false},
        {79, 25, "", false, false},
        {60, 20, refusal("60 x 20"), false, false},
        {60, 20, "", false, false},
        {120, 30, "", true, true}}},
      {"too small again, at the size that an earlier notice gave",
       {{70, 20, refusal("70 x 20"), false, false},
        {90, 30, "", true, true},
        {70, 20, refusal("70 x 20"), false, false}}},
      {"one line short", {{80, 24, refusal("80 x 24"), false, false}, {80, 25, "", true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFit fit;
    EXPECT_TRUE(fit.fits()) << "before the first look";
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::to_string(step.columns) + " x " + std::to_string(step.rows));
      const FitChange change = fit.measure(step.columns, step.rows);
      EXPECT_EQ(change.notice, step.notice);
      EXPECT_EQ(change.repaint, step.repaint);
      EXPECT_EQ(fit.fits(), step.fits);
    }
  }
}

}  // namespace
}  // namespace front_end
