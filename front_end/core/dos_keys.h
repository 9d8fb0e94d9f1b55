// The DOS keyboard's key texts: one character for an ordinary key, code 0 and a
// scan code for an extended key. Terminals and consoles are decoded into these;
// a screen that can be touched (the page) also reports taps on its cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace front_end::dos_key {

/// Ordinary keys.
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

/// Scan codes of the extended keys.
inline constexpr int kUp = 72;
inline constexpr int kDown = 80;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kHome = 71;
inline constexpr int kEnd = 79;
inline constexpr int kPageUp = 73;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kF1 = 59;  ///< F1 to F10 follow one another
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kControlUp = 141;
inline constexpr int kControlDown = 145;
inline constexpr int kControlLeft = 115;
inline constexpr int kControlRight = 116;
inline constexpr int kControlHome = 119;
inline constexpr int kControlEnd = 117;
inline constexpr int kControlPageUp = 132;
inline constexpr int kControlPageDown = 118;

/// The key text of an extended key: code 0, then the scan code.
inline std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

/// The scan code that marks a tap: no key of the DOS keyboard has it.
inline constexpr int kTap = 255;

/// A cell of the screen, rows 1-25 and columns 1-80.
struct Cell {
  int row;     ///< 1 to 25.
  int column;  ///< 1 to 80.
};

/// The key text of a tap or click on a cell, where a screen can be touched: code 0, the tap's
/// scan code, then the row and the column, so that it never equals a key's text.
inline std::string tap(Cell cell) {
  return std::string{'\0', static_cast<char>(kTap), static_cast<char>(cell.row),
                     static_cast<char>(cell.column)};
}

/// The cell of a tap's key text; nothing for any other key text.
inline std::optional<Cell> tapped_cell(std::string_view key) {
  if (key.size() != 4 || key[0] != '\0' || static_cast<unsigned char>(key[1]) != kTap) {
    return std::nullopt;
  }
  return Cell{static_cast<unsigned char>(key[2]), static_cast<unsigned char>(key[3])};
}

}  // namespace front_end::dos_key
