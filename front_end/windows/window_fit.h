// What the console window shows while it cannot hold the 80 x 25 screen: one
// French line with its size, cut to the window's width. Pure: the console
// session measures the window (with ScreenFit) and draws what this gives.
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

}  // namespace front_end
