// The template that the players' note is filled from: values, sections shown or not, repeated
// for each entry of a list, lines of tags left out whole, and every fault named with its line.
#include "distribution/release/note_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the template, fails the test on any error, and returns the text.
std::string fill(const std::string& text, const release::TemplateValues& values) {
  std::string error;
  const std::string out = release::fill_template(text, values, error);
  EXPECT_EQ(error, "");
  return out;
}

// A value goes in as it is, so the "{{x}}" inside it is not filled again. A line that holds only a
// comment or a section tag, even with spaces around it, is dropped whole. {{^…}} shows its text
// when the flag is false. A section inside a line keeps the text around it.
TEST(NoteTemplate, ValuesAndSections) {
  release::TemplateValues values;
  values.set_text("name", "Korvath {{x}} !");
  values.set_flag("image", true);
  values.set_flag("addons", false);
  const std::string text =
      "{{! a comment }}\n"
      "Name: {{name}}.\n"
      "{{#image}}\n"
      "With the image.\n"
      "{{/image}}\n"
      "  {{^image}}  \n"
      "Without.\n"
      "{{/image}}\n"
      "{{^addons}}No add-on.{{/addons}}\n"
      "Inline {{#image}}yes{{/image}}{{^image}}no{{/image}}.\n";
  EXPECT_EQ(fill(text, values),
            "Name: Korvath {{x}} !.\n"
            "With the image.\n"
            "No add-on.\n"
            "Inline yes.\n");
}

// Each entry's own values are looked up first, then the outer ones. The first entry has no version
// and takes 1.1, while the second gives its own 1.2.
TEST(NoteTemplate, ASectionRepeatedForEachEntry) {
  release::TemplateValues values;
  values.set_text("version", "1.1");
  std::vector<release::TemplateValues> entries(2);
  entries[0].set_text("label", "Titres d'origine");
  entries[1].set_text("label", "Police");
  entries[1].set_text("version", "1.2");
  values.set_list("addons", entries);
  EXPECT_EQ(fill("{{#addons}}\n- {{label}} ({{version}})\n{{/addons}}\n", values),
            "- Titres d'origine (1.1)\n- Police (1.2)\n");
}

// On a fault the result is empty, and the error names a line counted from 1. A section left open
// is reported at the line that opens it, even when a different section is closed later.
TEST(NoteTemplate, FaultsNamedWithTheirLine) {
  release::TemplateValues values;
  values.set_flag("image", true);
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"a\n{{unknown}}\n", "line 2: no value for {{unknown}}"},
      {"{{#image}}\nopen\n", "line 1: the section image is not closed"},
      {"{{#image}}\n{{/other}}\n", "line 1: the section image is not closed"},
      {"text\n{{/image}}\n", "line 2: {{/image}} closes no section"},
      {"{{#missing}}x{{/missing}}\n", "line 1: no value for the section missing"},
      {"a {{name\n", "line 1: \"{{\" without \"}}\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(release::fill_template(c.text, values, error), "");
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
