// The refusal line of a console window too small, and its cut to the window's width.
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

}  // namespace
}  // namespace front_end
