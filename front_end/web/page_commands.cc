#include "front_end/web/page_commands.h"

#include <string>

#include "front_end/core/cp437.h"

namespace front_end {

namespace {

constexpr std::string_view kStart = "start ";
constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kToNull = ">nul";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

int PageCommandRunner::run(std::string_view cp437_line, const CommandOutput& output) {
  const std::string line = utf8_from_cp437(cp437_line);
  std::string_view command = trimmed(line);
  const bool to_null = command.size() >= kToNull.size() &&
                       command.substr(command.size() - kToNull.size()) == kToNull;
  if (to_null) command = trimmed(command.substr(0, command.size() - kToNull.size()));
  const std::string_view target =
      starts_with(command, kStart) ? trimmed(command.substr(kStart.size())) : std::string_view();
  if (!target.empty()) {
    if (starts_with(target, kMailto)) {
      opener_.follow_link(target);
    } else {
      opener_.open_in_new_tab(target);
    }
    return 0;
  }
  if (!to_null) output("Bad command or file name\n");
  return 1;
}

}  // namespace front_end
