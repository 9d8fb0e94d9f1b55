// Running the freshly built IPS tool, as a player's installer will run it, and what of its
// output a group reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace release {

/// How a run of the tool went.
struct ToolRun {
  bool ended = false;    ///< false when it could not be started
  int exit_status = -1;  ///< its exit status, when it ended
  std::string output;    ///< what it wrote on standard output and error, in order
};

/// Runs `program` with `arguments` (its name not among them), in the current folder, and waits
/// for it.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments);

/// The tool's lines worth a group's log: its output without the progress line of each record
/// ("regular", "Calcul", "truncate") and without empty lines, each line ending in a line feed.
std::string readable_lines(std::string_view output);

}  // namespace release
