// What the page's script reports of the player's keys and taps, turned into
// the DOS key texts that the rest of the program reads, as the terminal's and
// the console's layers turn their input into them. Pure: no I/O.
#pragma once

#include <string>
#include <string_view>

namespace front_end {

/// The scan code of the key text that a file given to the page makes: no key of the DOS keyboard
/// has it, so that it wakes a wait for a key and means nothing to the menu.
inline constexpr int kFileGivenScanCode = 254;

/// The scan code of the key text that the page's « Annuler » button makes: no key of the DOS
/// keyboard has it; like any key, it answers a request for a file without giving one.
inline constexpr int kCancelScanCode = 253;

/// The DOS key text of one page event: "K" and the `key` value of a keyboard event pressed without
/// Ctrl, Alt or Meta ("ArrowUp", "Enter", "a", "é"), "T" and a tapped cell as "ROW,COLUMN", "F"
/// for files given (code 0 and kFileGivenScanCode), or "C" for « Annuler » (code 0 and
/// kCancelScanCode). "" for an event that gives no key (Shift
/// alone, a character without a CP437 glyph, garbage).
std::string dos_key_of_page_event(std::string_view event);

}  // namespace front_end
