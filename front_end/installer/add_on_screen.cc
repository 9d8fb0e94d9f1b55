#include "front_end/installer/add_on_screen.h"

#include <algorithm>

#include "front_end/core/dos_keys.h"
#include "front_end/installer/header.h"

namespace front_end {

namespace {

// Where the bars stand: as the menu's, entry i on row 10 + i from column 32.
constexpr int kFirstBarRow = 10;
constexpr int kBarColumn = 32;

const std::string kDownArrow = dos_key::extended(dos_key::kDown);
const std::string kUpArrow = dos_key::extended(dos_key::kUp);
const std::string kEnter(1, dos_key::kEnter);
const std::string kEscape(1, dos_key::kEscape);
const std::string kSpace(1, ' ');

// The width of every bar: the menu's, or the widest line.
std::size_t bar_width(const Texts& texts, const std::vector<std::string>& labels) {
  std::size_t width = std::max<std::size_t>(label_width, texts.install_label.size());
  for (const std::string& label : labels) {
    width = std::max(width, add_on_line(texts, label, false).size());
  }
  return width;
}

// The entry whose bar covers the cell, or nothing.
std::optional<std::size_t> entry_at(dos_key::Cell cell, std::size_t entries, std::size_t width) {
  const int entry = cell.row - kFirstBarRow - 1;
  const bool on_bar =
      cell.column >= kBarColumn && cell.column < kBarColumn + static_cast<int>(width);
  if (entry < 0 || static_cast<std::size_t>(entry) >= entries || !on_bar) return std::nullopt;
  return static_cast<std::size_t>(entry);
}

}  // namespace

void draw_add_ons(Platform& platform, const Texts& texts, const std::vector<std::string>& labels,
                  std::size_t chosen, std::size_t cursor) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.add_ons_help_text);
  const std::size_t width = bar_width(texts, labels);
  // Its bars are entries as the menu's are: the page's text shows them as such, to be tapped.
  platform.mark_menu({kFirstBarRow + 1, static_cast<int>(labels.size() + 1), kBarColumn,
                      static_cast<int>(width), static_cast<int>(cursor + 1)});
  for (std::size_t i = 0; i <= labels.size(); ++i) {
    std::string line =
        i < labels.size() ? add_on_line(texts, labels[i], chosen >> i & 1) : texts.install_label;
    line.resize(width, ' ');
    platform.move_cursor(kFirstBarRow + 1 + static_cast<int>(i), kBarColumn);
    if (i == cursor) {
      platform.set_colors(colour::kWhite, colour::kBlue);
    } else {
      platform.set_colors(colour::kBlack, colour::kLightGrey);
    }
    platform.print_line(line);
  }
  platform.set_colors(colour::kLightGrey, colour::kBlack);
}

std::optional<std::size_t> choose_add_ons(Platform& platform, const Texts& texts,
                                          const std::vector<std::string>& labels) {
  const std::size_t install = labels.size();
  const std::size_t entries = labels.size() + 1;
  std::size_t chosen = 0;
  std::size_t cursor = install;
  // Keys typed before the screen came are not an answer to it.
  platform.drop_typed_keys();
  for (;;) {
    draw_add_ons(platform, texts, labels, chosen, cursor);
    const std::string key = platform.wait_key();
    if (key == kDownArrow) cursor = (cursor + 1) % entries;
    if (key == kUpArrow) cursor = (cursor + entries - 1) % entries;
    if (key == kEscape) {
      draw_header(platform, texts);
      return std::nullopt;
    }
    if (key == kSpace || key == kEnter) {
      if (cursor == install) {
        if (key == kEnter) return chosen;
      } else {
        chosen ^= std::size_t{1} << cursor;
      }
    }
    if (const auto cell = dos_key::tapped_cell(key)) {
      if (const std::optional<std::size_t> tapped =
              entry_at(*cell, entries, bar_width(texts, labels))) {
        cursor = *tapped;
        if (cursor == install) return chosen;
        chosen ^= std::size_t{1} << cursor;
      }
    }
  }
}

}  // namespace front_end
