// release_apply STAGING TOOL
// The third step of a release (tools/release.sh), once the Linux build is done: applies, with
// TOOL (the freshly built vtips), the patches of each combination that the release makes to a
// copy of the group's image, in the staging folder's work folder, and prints the tool's own
// lines. Nothing to do without the group's image. Exit status 0, or 1 after one French line on
// standard error when a patch does not apply.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "distribution/release/combinations.h"
#include "distribution/release/staging.h"
#include "distribution/release/tool_run.h"
#include "distribution/whole_file.h"

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<release::StepStart> start =
      release::start_step(argc, argv, 1, "release_apply STAGING TOOL", status);
  if (!start) return status;
  const release::Staging& staging = start->staging;
  const release::ReleasePlan& plan = start->plan;
  const std::string tool = argv[2];
  using release::refuse;
  // The tool names the patch as it is given: by its name in the staging folder.
  if (::chdir(staging.path().c_str()) != 0) {
    return refuse(staging.path() + ": " + std::strerror(errno));
  }
  std::string image, error;
  if (plan.has_image() && !distribution::read_whole_file(staging.headered_image(), image, error)) {
    return refuse(error);
  }
  for (const release::Combination& combination : release::release_combinations(plan, staging)) {
    if (!distribution::write_file_atomically(combination.result, image,
                                             distribution::FileMode::kData, error)) {
      return refuse(error);
    }
    for (const release::AppliedPatch& patch : combination.patches) {
      std::printf("== Applying %s to a copy of %s\n", patch.name.c_str(), plan.image_name.c_str());
      std::fflush(stdout);
      const release::ToolRun run = release::run_tool(tool, {"a", patch.file, combination.result});
      std::fputs(release::readable_lines(run.output).c_str(), stdout);
      std::fflush(stdout);
      if (!run.ended || run.exit_status != 0) {
        return refuse(patch.name + ": le patch ne s'applique pas à " + plan.image_name);
      }
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
