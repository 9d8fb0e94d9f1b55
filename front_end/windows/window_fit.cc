#include "front_end/windows/window_fit.h"

#include <algorithm>

#include "front_end/core/screen_fit.h"

namespace front_end {

std::string window_size_problem(int columns, int rows) {
  if (holds_screen(columns, rows)) return {};
  return "La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes (elle en a " +
         std::to_string(columns) + " x " + std::to_string(rows) + ").";
}

std::vector<std::wstring> wrap_to_width(std::wstring_view line, int width) {
  const std::size_t limit = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::wstring> rows;
  while (!line.empty()) {
    if (line.size() <= limit) {
      rows.emplace_back(line);
      break;
    }
    // The last blank that leaves the row within the width, else a hard cut.
    std::size_t cut = line.rfind(L' ', limit);
    const bool at_blank = cut != std::wstring_view::npos && cut > 0;
    if (!at_blank) cut = limit;
    rows.emplace_back(line.substr(0, cut));
    line.remove_prefix(at_blank ? cut + 1 : cut);
  }
  return rows;
}

}  // namespace front_end
