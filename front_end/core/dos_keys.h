// The DOS keyboard's key texts: one character for an ordinary key, code 0 and a
// scan code for an extended key. Terminals and consoles are decoded into these.
#pragma once

#include <string>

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

}  // namespace front_end::dos_key
