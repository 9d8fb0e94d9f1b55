// release_plan SOURCE_TREE BUILD_ROOT [ARGUMENT...]
// The first step of a release (tools/release.sh): reads the group's command line (the
// ARGUMENTs), checks --rom-name and the release folder before anything is built, and makes the
// staging folder beside the release folder, where it keeps the plan for the later steps. Prints
// the staging folder, the folder of the sample to generate (empty without --sample), then "line"
// when the release records a release line (add-ons, earlier versions, a version or a DAT) or
// nothing, each ended by a NUL byte. Exit status 0; 1 after one French line on standard error for
// each reason to refuse, with nothing left made; 2 with the usage when the command line is not
// understood.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "distribution/release/folder_access.h"
#include "distribution/release/release_folder.h"
#include "distribution/release/release_items.h"
#include "distribution/release/release_plan.h"
#include "distribution/release/staging.h"
#include "distribution/whole_file.h"

namespace {

int refuse(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

// What the plan made, taken away again unless the plan holds.
class MadeForPlan {
 public:
  explicit MadeForPlan(const release::ReleasePlan& plan) : plan_(plan) {}
  ~MadeForPlan() {
    if (kept_) return;
    std::error_code ignored;
    if (!staging_.empty()) std::filesystem::remove_all(staging_, ignored);
    release::remove_made_folders(plan_.made_folders);
  }
  MadeForPlan(const MadeForPlan&) = delete;
  MadeForPlan& operator=(const MadeForPlan&) = delete;

  std::string& staging() { return staging_; }
  void keep() { kept_ = true; }

 private:
  const release::ReleasePlan& plan_;
  std::string staging_;
  bool kept_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: release_plan SOURCE_TREE BUILD_ROOT [ARGUMENT...]\n");
    return 2;
  }
  const release::ReleaseContext context{argv[1], argv[2]};
  release::CommandLineReading reading =
      release::read_command_line(std::vector<std::string>(argv + 3, argv + argc), context);
  if (reading.status != 0) {
    refuse({reading.message});
    return reading.status;
  }
  release::ReleasePlan& plan = reading.plan;
  MadeForPlan made(plan);
  if (std::string line = release::settle_out_folder(plan, context); !line.empty()) {
    return refuse({line});
  }
  if (std::string line = release::make_staging_folder(plan, made.staging()); !line.empty()) {
    return refuse({line});
  }
  const release::UniqueFd out = release::open_folder(AT_FDCWD, plan.out);
  if (out.get() < 0) return refuse({plan.out_name + ": impossible d'écrire dans ce dossier"});
  const std::vector<release::ReleaseItem> items = release::release_items(plan);
  const release::RecordReading record = release::read_record(out.get());
  if (std::vector<std::string> lines =
          release::describe_obstacles(out.get(), plan.out_name, items, record);
      !lines.empty()) {
    return refuse(lines);
  }
  if (std::string line = release::describe_input_in_folder(plan, out.get(), items, record);
      !line.empty()) {
    return refuse({line});
  }
  const release::Staging staging(made.staging());
  std::string error;
  if (::mkdir(staging.work().c_str(), 0700) != 0 ||
      !distribution::write_file_atomically(staging.plan(), release::serialize_plan(plan),
                                           distribution::FileMode::kData, error)) {
    return refuse({error.empty() ? staging.work() + ": impossible de créer ce dossier" : error});
  }
  std::fwrite(staging.path().c_str(), 1, staging.path().size() + 1, stdout);
  std::fwrite(plan.sample_dir.c_str(), 1, plan.sample_dir.size() + 1, stdout);
  const std::string line = plan.has_line() ? "line" : "";
  std::fwrite(line.c_str(), 1, line.size() + 1, stdout);
  if (std::fflush(stdout) != 0) return 1;
  made.keep();
  return 0;
}
