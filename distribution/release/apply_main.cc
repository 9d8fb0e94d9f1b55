// release_apply STAGING TOOL BUILD_INPUTS
// The third step of a release (tools/release.sh), once the Linux tool is built: applies, with
// TOOL (the freshly built vtips), the patches of each combination that the release makes to a
// copy of the group's image (the plain translation, then each choice of add-ons over it), in
// the staging folder's work folder, and prints the tool's own lines and each result's cartridge
// checksum (with one warning line when its header stores another). It then makes each earlier
// version's translated image with the patch that version published, and the patch that updates
// it to this version with TOOL's own create, applied back; and puts the release line's piece
// together for the installers, in the work folder and for the builds in BUILD_INPUTS
// (zozez-line.bin, rewritten only when its bytes change; none when the release records nothing
// more). Nothing to do without the group's image. Exit status 0, or 1 after one French line on
// standard error when a patch does not apply.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "distribution/release/checksum_lines.h"
#include "distribution/release/combinations.h"
#include "distribution/release/line_checks.h"
#include "distribution/release/line_piece.h"
#include "distribution/release/staging.h"
#include "distribution/release/tool_run.h"
#include "distribution/whole_file.h"

namespace {

using release::read_or_refuse;
using release::refuse;
using release::write_or_refuse;
using Refusal = release::StepRefusal;

// Runs the tool; its lines are printed when `shown`, or when it fails.
bool run_and_show(const std::string& tool, const std::vector<std::string>& arguments, bool shown) {
  const release::ToolRun run = release::run_tool(tool, arguments);
  const bool succeeded = run.ended && run.exit_status == 0;
  if (shown || !succeeded) std::fputs(release::readable_lines(run.output).c_str(), stdout);
  std::fflush(stdout);
  return succeeded;
}

// Each combination applied by the tool, its cartridge checksum printed.
void make_combinations(const release::ReleasePlan& plan, const release::Staging& staging,
                       const std::string& tool) {
  for (const release::Combination& combination : release::release_combinations(plan, staging)) {
    write_or_refuse(combination.result, read_or_refuse(combination.start));
    const bool plain = combination.add_ons == 0;
    if (!plain) {
      std::printf("== Applying the add-ons to a copy of the translation: %s\n",
                  release::combination_name(plan, combination.add_ons).c_str());
    }
    for (const release::AppliedPatch& patch : combination.patches) {
      if (plain) {
        std::printf("== Applying %s to a copy of %s\n", patch.name.c_str(),
                    plan.image_name.c_str());
      }
      std::fflush(stdout);
      if (!run_and_show(tool, {"a", patch.file, combination.result}, plain)) {
        throw Refusal{patch.name + ": le patch ne s'applique pas à " +
                      (plain ? plan.image_name : std::string("l'image traduite"))};
      }
    }
    const release::ChecksumLines lines = release::checksum_lines(
        release::combination_name(plan, combination.add_ons), read_or_refuse(combination.result));
    std::printf("%s\n", lines.line.c_str());
    std::fflush(stdout);
    if (!lines.warning.empty()) std::fprintf(stderr, "%s\n", lines.warning.c_str());
  }
}

// Each earlier version's translated image, made by the tool from the group's image with the
// patch it published, and the update from it to this version made by the tool's create, then
// applied back.
void make_updates(const release::ReleasePlan& plan, const release::Staging& staging,
                  const std::string& tool) {
  const std::string translated = read_or_refuse(release::plain_translation(staging));
  for (std::size_t i = 0; i < plan.previous.size(); ++i) {
    const std::string name = release::earlier_name(plan.previous[i]);
    std::printf("== Making the update from version %s to version %s\n",
                plan.previous[i].name.c_str(), plan.version.c_str());
    std::fflush(stdout);
    const std::string earlier = staging.earlier_image(i);
    write_or_refuse(earlier, read_or_refuse(staging.headered_image()));
    if (!run_and_show(tool, {"a", staging.earlier_patch(i), earlier}, false)) {
      throw Refusal{name + ": le patch ne s'applique pas à " + plan.image_name};
    }
    const std::string earlier_bytes = read_or_refuse(earlier);
    for (std::size_t add_ons = 0; add_ons < std::size_t{1} << plan.add_ons.size(); ++add_ons) {
      if (read_or_refuse(release::combination_result(staging, add_ons)) == earlier_bytes) {
        throw Refusal{name + ": le patch donne une image de cette version-ci (" +
                      release::combination_name(plan, add_ons) +
                      ") ; ce n'est pas une version précédente"};
      }
    }
    const std::string update = staging.update_patch(i);
    if (!run_and_show(tool, {"c", update, earlier, release::plain_translation(staging)}, false)) {
      throw Refusal{name + ": la mise à jour n'a pas pu être créée"};
    }
    const std::string check = staging.work_file("updated.smc");
    write_or_refuse(check, earlier_bytes);
    if (!run_and_show(tool, {"a", update, check}, false) || read_or_refuse(check) != translated) {
      throw Refusal{name + ": la mise à jour, appliquée à sa version, ne donne pas l'image " +
                    "traduite de cette version"};
    }
    std::printf("%s: image traduite de %zu octets ; mise à jour vers %s de %zu octets\n",
                name.c_str(), earlier_bytes.size(), plan.version.c_str(),
                read_or_refuse(update).size());
  }
}

// The release line's piece, in the work folder and for the builds; none without a line.
void make_line_piece(const release::ReleasePlan& plan, const release::Staging& staging,
                     const std::string& build_inputs) {
  std::string error;
  const std::string build_line = build_inputs + "/zozez-line.bin";
  if (!plan.has_line()) {
    if (!distribution::remove_output(build_line, error)) throw Refusal{error};
    return;
  }
  const std::optional<release::LineFacts> facts = release::gather_line(plan, staging, error);
  if (!facts) throw Refusal{error};
  const std::string piece = release::line_piece(*facts);
  write_or_refuse(staging.line_piece(), piece);
  std::string copy;
  if (!distribution::read_whole_file(build_line, copy, error) || copy != piece) {
    write_or_refuse(build_line, piece);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<release::StepStart> start =
      release::start_step(argc, argv, 2, "release_apply STAGING TOOL BUILD_INPUTS", status);
  if (!start) return status;
  const release::Staging& staging = start->staging;
  const release::ReleasePlan& plan = start->plan;
  const std::string tool = argv[2];
  const std::string build_inputs = argv[3];
  // The tool names the patch as it is given: by its name in the staging folder.
  if (::chdir(staging.path().c_str()) != 0) {
    return refuse(staging.path() + ": " + std::strerror(errno));
  }
  try {
    if (plan.has_image()) {
      make_combinations(plan, staging, tool);
      make_updates(plan, staging, tool);
    }
    make_line_piece(plan, staging, build_inputs);
  } catch (const Refusal& refusal) {
    return refuse(refusal.line);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
