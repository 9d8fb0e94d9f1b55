#include "front_end/core/key_decoder.h"

#include <cstdint>

#include "front_end/core/cp437.h"
#include "front_end/core/dos_keys.h"

namespace front_end {

namespace {

using dos_key::extended;
using dos_key::kEscape;

// A control sequence longer than this is garbage, not a key.
constexpr std::size_t kLongestSequence = 16;

// Scan codes of the cursor block by the letter that ends ESC [ x or ESC O x; 0 for none.
int scan_code_of_letter(char letter) {
  switch (letter) {
    case 'A':
      return dos_key::kUp;
    case 'B':
      return dos_key::kDown;
    case 'C':
      return dos_key::kRight;
    case 'D':
      return dos_key::kLeft;
    case 'H':
      return dos_key::kHome;
    case 'F':
      return dos_key::kEnd;
    case 'P':
      return dos_key::kF1;
    case 'Q':
      return dos_key::kF1 + 1;
    case 'R':
      return dos_key::kF1 + 2;
    case 'S':
      return dos_key::kF1 + 3;
    default:
      return 0;
  }
}

// Scan codes of ESC [ n ~ by n; 0 for none.
int scan_code_of_number(int number) {
  switch (number) {
    case 1:
    case 7:
      return dos_key::kHome;
    case 2:
      return dos_key::kInsert;
    case 3:
      return dos_key::kDelete;
    case 4:
    case 8:
      return dos_key::kEnd;
    case 5:
      return dos_key::kPageUp;
    case 6:
      return dos_key::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return dos_key::kF1 + (number - 11);  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return dos_key::kF1 + 5 + (number - 17);  // F6-F10
    case 23:
      return dos_key::kF11;
    case 24:
      return dos_key::kF12;
    default:
      return 0;
  }
}

// The DOS scan code of a cursor-block key held with Ctrl; 0 where DOS has none.
int with_control(int scan_code) {
  switch (scan_code) {
    case dos_key::kUp:
      return dos_key::kControlUp;
    case dos_key::kDown:
      return dos_key::kControlDown;
    case dos_key::kLeft:
      return dos_key::kControlLeft;
    case dos_key::kRight:
      return dos_key::kControlRight;
    case dos_key::kHome:
      return dos_key::kControlHome;
    case dos_key::kEnd:
      return dos_key::kControlEnd;
    case dos_key::kPageUp:
      return dos_key::kControlPageUp;
    case dos_key::kPageDown:
      return dos_key::kControlPageDown;
    default:
      return 0;
  }
}

// Applies the xterm modifier parameter (2 Shift, 5 Ctrl, ...): Shift changes nothing, Ctrl has
// its own DOS codes, other modifiers drop the key.
std::string modified(int scan_code, int modifier) {
  if (scan_code == 0) return {};
  if (modifier <= 2) return extended(scan_code);
  if (modifier == 5 || modifier == 6) {
    const int code = with_control(scan_code);
    return code ? extended(code) : std::string{};
  }
  return {};
}

// ESC [ params final: the parameters are digits and semicolons, as the keyboard sends them.
DecodedKey decode_csi(std::string_view bytes, bool input_idle) {
  // Linux console function keys: ESC [ [ A to ESC [ [ E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() == 3)
      return input_idle ? DecodedKey{1, std::string(1, kEscape)} : DecodedKey{};
    const char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E') return {4, extended(dos_key::kF1 + (letter - 'A'))};
    return {4, {}};
  }
  int numbers[2] = {0, 0};
  int count = 0;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 2 && numbers[count - 1] < 1000)
        numbers[count - 1] = numbers[count - 1] * 10 + (c - '0');
    } else if (c == ';') {
      count = count == 0 ? 2 : count + 1;
    } else if (c >= 0x20 && c <= 0x3F) {
      // other parameter and intermediate bytes: a sequence that no key sends
      count = 3;
    } else if (c >= 0x40 && c <= 0x7E) {
      const std::size_t used = i + 1;
      if (count > 2) return {used, {}};
      const int modifier = count == 2 ? numbers[1] : 1;
      if (c == '~') return {used, modified(scan_code_of_number(numbers[0]), modifier)};
      return {used, modified(scan_code_of_letter(static_cast<char>(c)), modifier)};
    } else {
      // A byte that cannot stand in a sequence cuts it: drop what came before.
      return {i, {}};
    }
    if (i + 1 >= kLongestSequence) return {i + 1, {}};
  }
  if (input_idle) return {1, std::string(1, kEscape)};
  return {};
}

DecodedKey decode_escape(std::string_view bytes, bool input_idle) {
  if (bytes.size() == 1) return input_idle ? DecodedKey{1, std::string(1, kEscape)} : DecodedKey{};
  if (bytes[1] == '[') return decode_csi(bytes, input_idle);
  if (bytes[1] == 'O') {
    if (bytes.size() == 2)
      return input_idle ? DecodedKey{1, std::string(1, kEscape)} : DecodedKey{};
    const int code = scan_code_of_letter(bytes[2]);
    return {3, code ? extended(code) : std::string{}};
  }
  // Escape followed by anything else is the Escape key; the rest is decoded on its own.
  return {1, std::string(1, kEscape)};
}

// A UTF-8 character typed or pasted becomes its CP437 character, as a DOS keyboard layout gives
// it; one without a CP437 glyph is dropped, and a byte that is not UTF-8 is taken as CP437.
DecodedKey decode_utf8(std::string_view bytes, bool input_idle) {
  const Utf8Char c = first_utf8_char(bytes, input_idle);
  switch (c.kind) {
    case Utf8Char::Kind::kIncomplete:
      return {};
    case Utf8Char::Kind::kUnmapped:
      return {c.length, {}};
    default:
      return {c.length, std::string(1, static_cast<char>(c.byte))};
  }
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, bool input_idle) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == kEscape) return decode_escape(bytes, input_idle);
  if (first == 0) return {1, extended(3)};  // Ctrl-Space sends NUL, which DOS gives as Ctrl-2
  if (first == 127) return {1, std::string(1, '\b')};  // the Backspace key
  if (first < 0x80) return {1, std::string(1, static_cast<char>(first))};
  return decode_utf8(bytes, input_idle);
}

}  // namespace front_end
