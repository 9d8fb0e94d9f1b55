// Filling a text template, as the players' note is written: {{name}} takes a value,
// {{#name}}...{{/name}} is shown when `name` is set (once for a flag, once for each entry of a
// list, whose values come first), {{^name}}...{{/name}} when it is not, and {{! ...}} is a
// comment. A line that holds only a section's tag or a comment is left out whole, so that the
// template reads as the text it gives.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace release {

/// The values that fill a template.
class TemplateValues {
 public:
  /// Sets the text that {{name}} stands for.
  void set_text(const std::string& name, std::string text) { texts_[name] = std::move(text); }
  /// Sets whether the sections named `name` are shown.
  void set_flag(const std::string& name, bool shown) { lists_[name].assign(shown ? 1 : 0, {}); }
  /// Sets the entries that a section named `name` is shown for, each with its own values.
  void set_list(const std::string& name, std::vector<TemplateValues> entries) {
    lists_[name] = std::move(entries);
  }

  /// The text of `name`, looked up in `scopes` from the innermost; false when none has it.
  static bool find_text(const std::vector<const TemplateValues*>& scopes, const std::string& name,
                        std::string& text);
  /// The entries of the section `name`, looked up likewise; false when none has it.
  static bool find_list(const std::vector<const TemplateValues*>& scopes, const std::string& name,
                        const std::vector<TemplateValues>*& entries);

 private:
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::vector<TemplateValues>> lists_;
};

/// The text that `template_text` gives with `values`; on a name without a value, a section left
/// open or closed without being opened, "" with a line that says where in `error`.
std::string fill_template(std::string_view template_text, const TemplateValues& values,
                          std::string& error);

}  // namespace release
