// Menu entry 1: makes the translated image beside the user's image.
#pragma once

#include "front_end/core/platform.h"
#include "front_end/installer/installer_system.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// Finds and checks the image (the one the player named, else krv.smc, else, when the image is
/// known, any file of the folder that holds it; else an earlier version's translated image that
/// the release knows, which it updates), holding the folder's installer lock. When the release
/// offers add-ons, the player chooses them on a screen of their own (Escape: nothing is made).
/// In a work folder of its own it copies the image, takes out the patch (or the update) and the
/// add-ons chosen and the tool, and has the tool apply them to the copy in the release's order;
/// the copy moves up to the name zozez.smc only when it is the result that the release recorded
/// (or, when the image is not known, when the tool succeeded). Every refusal and failure is the
/// bell and one line; no file of the player's is written, renamed or deleted but zozez.smc, which
/// is replaced by a checked result only. Keys typed meanwhile are dropped when it ends.
void run_patch_action(Platform& platform, const Texts& texts, InstallerSystem& system);

}  // namespace front_end
