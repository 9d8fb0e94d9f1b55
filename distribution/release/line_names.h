// The names that a group gives its release line: each add-on's label, which the installer shows
// on a menu bar of its screen in code page 437, and the versions, which the installer's update
// line and the names of the patches for emulators carry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace release {

/// The longest version taken, in characters.
inline constexpr std::size_t kLongestVersion = 16;

/// One French line saying why `label`, given as the --addon `argument`, cannot be shown on the
/// installer's screen, with the place of the first character at fault; "" when it can: UTF-8 of
/// 1 to 30 characters, not only blanks, each with a glyph in code page 437 and no control
/// character.
std::string describe_label_fault(std::string_view argument, std::string_view label);

/// The label as the installer stores it: its CP437 bytes (one that passed describe_label_fault).
std::string screen_label(std::string_view label);

/// One French line saying why `version`, given with `option` (--version, or --previous and its
/// argument), cannot be a version; "" when it can: 1 to 16 letters and digits of ASCII, with
/// dots, hyphens or underscores between them (such as 1.1 or 2.0-beta).
std::string describe_version_fault(std::string_view option, std::string_view version);

}  // namespace release
