// The six-entry menu and its key loop, and the main loop that runs the chosen
// entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "front_end/core/platform.h"
#include "front_end/installer/installer_system.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// The menu entry selected, 1 to 6.
using Choice = std::int16_t;

/// Draws the six menu bars at rows 11-16, columns 32-47, entry `choice` highlighted, and marks
/// them as the screen's menu.
void draw_menu(Platform& platform, const Texts& texts, Choice choice);

/// Moves the selection with the up and down arrows until Enter, or until an entry is tapped;
/// returns the entry chosen, which also stays in `choice`.
Choice choose_entry(Platform& platform, const Texts& texts, Choice& choice);

/// Runs one menu entry; entry 6 ends the program. Entry 1 works with `system`.
void run_entry(Platform& platform, const Texts& texts, Choice choice, InstallerSystem& system);

/// The whole program: texts, header, then menu and entries until entry 6 ends the run.
[[noreturn]] void run_front_end(Platform& platform, InstallerSystem& system);

/// The whole program with the system's wordings (`build_texts()`, or the page's).
[[noreturn]] void run_front_end(Platform& platform, Texts texts, InstallerSystem& system);

/// Runs `program` (which makes the system's parts and runs the front end) until "Quitter" or a
/// failure, which the failure report shows, and returns the exit status: 0 after "Quitter", 1
/// after the failure report.
int run_installer(Platform& platform, const std::function<void()>& program);

}  // namespace front_end
