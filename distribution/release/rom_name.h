// The ROM's usual name that a group gives with --rom-name: the patches for emulators bear it,
// on every system that a player may use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace release {

/// The longest name taken, in characters (not bytes).
inline constexpr std::size_t kLongestRomName = 64;

/// One French line saying why `name` cannot name the patches for emulators, or "" when it can:
/// it must be UTF-8 of at most kLongestRomName characters without control characters, a file
/// name on Linux and Windows alike (none of / \ : * ? " < > |, no dot or blank at either end,
/// no name of a Windows device), and not the release's own patch zozez.
std::string describe_rom_name_fault(std::string_view name);

}  // namespace release
