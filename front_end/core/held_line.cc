#include "front_end/core/held_line.h"

namespace front_end {

namespace {

constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kCarriageReturn = '\r';

}  // namespace

std::vector<HeldLine::Char> HeldLine::feed(const std::vector<Char>& chars) {
  std::vector<Char> out;
  out.reserve(chars.size());
  for (const Char& c : chars) take(c, out);
  return out;
}

std::vector<HeldLine::Char> HeldLine::finish() {
  std::vector<Char> out;
  // A line equal to the text but not ended is held all the same: it is the output's last.
  if (!kept_.empty() && kept_.size() == text_.size()) {
    held_ = true;
    kept_.clear();
  }
  release(out);
  return out;
}

void HeldLine::take(const Char& c, std::vector<Char>& out) {
  if (text_.empty()) {
    out.push_back(c);
    return;
  }
  if (held_) {
    // The program went on after the line: it was not its last word, so it is shown.
    held_ = false;
    for (const char byte : text_) out.push_back({static_cast<std::uint8_t>(byte), true});
    out.push_back({kLineFeed, true});
  }
  const bool matching = at_line_start_ || !kept_.empty();
  if (matching && kept_.size() == text_.size()) {
    if (c.plain && c.byte == kCarriageReturn && !carriage_return_) {
      carriage_return_ = true;
      return;
    }
    if (c.plain && c.byte == kLineFeed) {
      kept_.clear();
      carriage_return_ = false;
      held_ = true;
      at_line_start_ = true;
      return;
    }
  } else if (matching && c.byte == static_cast<std::uint8_t>(text_[kept_.size()])) {
    kept_.push_back(c);
    at_line_start_ = false;
    return;
  }
  release(out);
  out.push_back(c);
  at_line_start_ = c.plain && c.byte == kLineFeed;
}

void HeldLine::release(std::vector<Char>& out) {
  out.insert(out.end(), kept_.begin(), kept_.end());
  if (carriage_return_) out.push_back({kCarriageReturn, true});
  kept_.clear();
  carriage_return_ = false;
}

}  // namespace front_end
