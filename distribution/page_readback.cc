#include "distribution/page_readback.h"

#include <array>

namespace distribution {

namespace {

// The value of each base64 digit, -1 for any other byte.
constexpr std::array<int, 256> base64_values() {
  std::array<int, 256> values{};
  for (int& value : values) value = -1;
  constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    values[static_cast<unsigned char>(digits[i])] = static_cast<int>(i);
  }
  return values;
}

// Base64 with its padding, whole: four digits for every three bytes.
std::optional<std::string> decode_base64(std::string_view text) {
  static constexpr std::array<int, 256> kValues = base64_values();
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  unsigned bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const int value = kValues[static_cast<unsigned char>(text[i])];
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<char>((bits >> held) & 0xff));
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::string> page_pieces_block(std::string_view page) {
  const std::size_t opening = page.find(kPagePiecesOpening);
  if (opening == std::string_view::npos ||
      page.find(kPagePiecesOpening, opening + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t start = opening + kPagePiecesOpening.size();
  const std::size_t end = page.find('<', start);
  if (end == std::string_view::npos) return std::nullopt;
  return decode_base64(page.substr(start, end - start));
}

std::string check_page_readback(std::string_view name, std::string_view page,
                                const ExpectedContents& expected) {
  const std::optional<std::string> block = page_pieces_block(page);
  if (!block) return std::string(name) + ": aucun bloc de pièces lisible dans la page";
  ExpectedContents without_tool = expected;
  without_tool.tool = {};
  return check_readback(name, *block, without_tool);
}

}  // namespace distribution
