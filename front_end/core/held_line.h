// Holding back one line of a program's output: the line is kept off the
// screen when it comes whole, so that the program that ran it may show it
// later, or show something else in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "front_end/core/cp437.h"

namespace front_end {

/// Passes decoded characters on, except a whole line (CP437) equal to the held text.
class HeldLine {
 public:
  using Char = Utf8ToCp437Decoder::Char;

  /// Holds back lines equal to `text`; an empty text holds back nothing.
  explicit HeldLine(std::string_view text) : text_(text) {}

  /// The characters to show now, of those that came.
  std::vector<Char> feed(const std::vector<Char>& chars);

  /// The characters still kept at the end of the output: a line that only began like the text.
  std::vector<Char> finish();

  /// True when the line came whole, and was held back.
  bool held() const { return held_; }

 private:
  // Both are inlined into the loops over the characters: in the page's WebAssembly, a call that
  // may throw costs a trip through JavaScript, and the tool's output is many characters.
  /// Takes one character; what it lets through goes to `out`.
  [[gnu::always_inline]] inline void take(const Char& c, std::vector<Char>& out);
  /// Gives back what was kept as the start of the held line.
  [[gnu::always_inline]] inline void release(std::vector<Char>& out);

  std::string text_;
  std::vector<Char> kept_;     // the start of a line that matches the text so far
  bool at_line_start_ = true;  // the next character begins a line
  bool held_ = false;
  bool carriage_return_ = false;  // the held text was followed by CR: wait for LF
};

}  // namespace front_end
