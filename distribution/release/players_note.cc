/*
 * Writes the players' note. `players_note` fills a `TemplateValues` with the image unit's lengths,
 * with the image sums when there are images, and with the release line's values from
 * `set_line_values`. It then applies `french_spacing` to the template text, never to the values,
 * and fills the template. `grouped` writes numbers in French style, with a non-breaking space
 * between each group of three digits.
 */
#include "distribution/release/players_note.h"

#include "common/image/image_form.h"
#include "distribution/release/note_template.h"

namespace release {

namespace {

// UTF-8 for U+00A0, two bytes long.
constexpr std::string_view kNoBreakSpace = "\u00A0";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The release line's sections: "line" when there is one, "add_ons" and "updates" for each add-on
// and earlier version.
void set_line_values(TemplateValues& values, const std::optional<LineNoteFacts>& line) {
  // Without a line, "version" and the other line texts stay unset, so a template that uses them
  // outside {{#line}} fails.
  values.set_flag("line", line.has_value());
  std::vector<TemplateValues> add_ons, updates;
  if (line) {
    values.set_text("version", line->version);
    values.set_text("translated_headerless_crc32", line->headerless_crc32);
    for (std::size_t i = 0; i < line->add_on_labels.size(); ++i) {
      TemplateValues add_on;
      add_on.set_text("number", std::to_string(i + 1));
      add_on.set_text("label", line->add_on_labels[i]);
      // `add_on_bps` is read with the same index as `add_on_labels`, so it must hold at least as
      // many entries; the same holds for `update_bps` against `earlier_versions`.
      add_on.set_text("bps_name", line->add_on_bps[i]);
      add_ons.push_back(std::move(add_on));
    }
    std::string earlier_list;
    for (std::size_t i = 0; i < line->earlier_versions.size(); ++i) {
      TemplateValues update;
      update.set_text("earlier", line->earlier_versions[i]);
      update.set_text("bps_name", line->update_bps[i]);
      updates.push_back(std::move(update));
      // The earlier versions are joined as French prose: "1.0", "1.0 ou 1.1", "1.0, 1.1 ou 1.2".
      if (i > 0) earlier_list += i + 1 == line->earlier_versions.size() ? " ou " : ", ";
      earlier_list += line->earlier_versions[i];
    }
    values.set_text("earlier_list", earlier_list);
  }
  // The flags and lists are set even without a line, as false and empty, so sections that name
  // them still resolve.
  values.set_flag("has_add_ons", !add_ons.empty());
  values.set_flag("has_updates", !updates.empty());
  values.set_list("add_ons", std::move(add_ons));
  values.set_list("updates", std::move(updates));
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
    // A space counts as between number groups only when a digit comes before it and exactly three
    // digits follow it. In "2 097 664" both spaces qualify; in "12 3456" the space does not.
    const bool number_group = i > 0 && is_digit(text[i - 1]) && after.size() >= 3 &&
                              is_digit(after[0]) && is_digit(after[1]) && is_digit(after[2]) &&
                              (after.size() == 3 || !is_digit(after[3]));
    const bool before_mark =
        !after.empty() && std::string_view(":;?!").find(after[0]) != std::string_view::npos;
    // "«" and "»" take two bytes each in UTF-8, so two bytes are compared. The check before the
    // space looks at `out`, which already holds the converted text.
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
    // For 2097664 the digits number 7, and a space is put before index 1 and index 4 (6 and 3
    // digits left), giving "2 097 664".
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
  set_line_values(values, facts.line);
  // Spacing is set before filling, so the values are left as they are. It also applies to text
  // inside tags, such as a space before "?" in a comment.
  return fill_template(french_spacing(template_text), values, error);
}

}  // namespace release
