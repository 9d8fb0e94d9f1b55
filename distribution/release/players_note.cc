#include "distribution/release/players_note.h"

#include "common/image/image_form.h"
#include "distribution/release/note_template.h"

namespace release {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string french_spacing(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != ' ') {
      out += c;
      continue;
    }
    const std::string_view after = text.substr(i + 1);
    const bool number_group = i > 0 && is_digit(text[i - 1]) && after.size() >= 3 &&
                              is_digit(after[0]) && is_digit(after[1]) && is_digit(after[2]) &&
                              (after.size() == 3 || !is_digit(after[3]));
    const bool before_mark =
        !after.empty() && std::string_view(":;?!").find(after[0]) != std::string_view::npos;
    const bool closing_quote = after.substr(0, 2) == "»";
    const bool after_opening_quote = out.size() >= 2 && out.substr(out.size() - 2) == "«";
    out +=
        number_group || before_mark || closing_quote || after_opening_quote ? kNoBreakSpace : " ";
  }
  return out;
}

std::string grouped(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += kNoBreakSpace;
    out += digits[i];
  }
  return out;
}

std::string players_note(std::string_view template_text, const ReleaseFacts& facts,
                         std::string& error) {
  TemplateValues values;
  values.set_text("header_length", std::to_string(common::kCopierHeaderLength));
  values.set_text("headered_length", grouped(common::kHeaderedImageLength));
  values.set_text("headerless_length", grouped(common::kHeaderlessImageLength));
  values.set_flag("image", facts.images.has_value());
  if (facts.images) {
    values.set_text("cartridge_crc32", facts.images->cartridge.crc32);
    values.set_text("cartridge_sha1", facts.images->cartridge.sha1);
    values.set_text("translated_length", grouped(facts.images->translated.length));
    values.set_text("translated_crc32", facts.images->translated.crc32);
    values.set_text("translated_md5", facts.images->translated.md5);
    values.set_text("translated_sha1", facts.images->translated.sha1);
    values.set_text("emulator_name", facts.emulator_name);
  }
  return fill_template(french_spacing(template_text), values, error);
}

}  // namespace release
