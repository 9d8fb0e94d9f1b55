// The built tool run as a program, and the lines of its output that a group's log keeps: not
// the progress line of each record, which a carriage return ends.
#include "distribution/release/tool_run.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolRun, ItsStatusAndItsReadableLines) {
  const release::ToolRun run = release::run_tool(
      "/bin/sh", {"-c",
                  "printf 'Application de zozez.ips...\\nregular  000010 0002\\rCalcul      "
                  "000020 0003\\rtruncate 000200     \\r\\nPatch appliqué !\\n' >&2; exit 3"});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_EQ(release::readable_lines(run.output), "Application de zozez.ips...\nPatch appliqué !\n");
  EXPECT_FALSE(release::run_tool("/nonexistent/vtips", {"a"}).ended);
}

}  // namespace
