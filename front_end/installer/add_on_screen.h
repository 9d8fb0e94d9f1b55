// The add-ons' screen: once the image is found and checked, and before anything is written,
// Patcher offers the release's add-ons, in the main screen's style. One bar per add-on,
// "[ ] LABEL" or "[X] LABEL", each left out at first, then "Installer", where the bar starts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "front_end/core/platform.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// Draws the add-ons' screen: the header, the keys' line on row 6, then from row 11 at column
/// 32 one bar per add-on (`labels`, CP437, chosen as the bits of `chosen` say) and "Installer",
/// all as wide as the widest, the one at `cursor` (the add-on's index, or labels.size() for
/// "Installer") highlighted as the menu's.
void draw_add_ons(Platform& platform, const Texts& texts, const std::vector<std::string>& labels,
                  std::size_t chosen, std::size_t cursor);

/// Runs the add-ons' screen until the player goes on or goes back: the up and down arrows move
/// the bar (around at either end), Space toggles the add-on under it, as Enter does, Enter on
/// "Installer" goes on; a tap toggles an add-on or goes on from "Installer". Returns the add-ons
/// chosen (bit i for add-on i); nothing after Escape, with the screen cleared to the header, so
/// that the menu comes back over nothing of it.
std::optional<std::size_t> choose_add_ons(Platform& platform, const Texts& texts,
                                          const std::vector<std::string>& labels);

}  // namespace front_end
