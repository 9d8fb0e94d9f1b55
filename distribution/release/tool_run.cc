/*
 * Runs the IPS tool as a child process and keeps everything it writes, then filters that output
 * for a group's log.
 */
#include "distribution/release/tool_run.h"

#include "front_end/posix/child_process.h"

namespace release {

ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) {
  // The tool's own path comes first in its argument list, as argv[0].
  front_end::ChildProgram child{program, {program}, false};
  child.arguments.insert(child.arguments.end(), arguments.begin(), arguments.end());
  ToolRun run;
  const auto keep = [&run](std::string_view bytes) { run.output += bytes; };
  // `ended` is true only when run_relayed returns 0. Otherwise `exit_status` keeps -1 unless
  // run_relayed wrote it.
  run.ended = front_end::run_relayed(child, keep, &run.exit_status) == 0;
  return run;
}

std::string readable_lines(std::string_view output) {
  std::string lines;
  while (!output.empty()) {
    // CR and LF both end a line, so "a\r\nb" gives "a", an empty line that is dropped, and "b".
    const std::size_t end = output.find_first_of("\r\n");
    const std::string_view line = output.substr(0, end);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    const bool progress = line.starts_with("regular ") || line.starts_with("Calcul ") ||
                          line.starts_with("truncate ");
    if (!line.empty() && !progress) (lines += line) += '\n';
  }
  return lines;
}

}  // namespace release
