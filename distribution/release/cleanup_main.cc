// release_cleanup STAGING
// What a release leaves when it ends, in success or not (tools/release.sh): removes the staging
// folder, and the folders that were made for the release folder when they are still empty (a
// release that failed or was interrupted before its publication leaves nothing made). Only a
// folder named as the first step names staging folders is removed. Exit status 0, or 1 after
// one line on standard error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "distribution/release/release_folder.h"
#include "distribution/release/staging.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: release_cleanup STAGING\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path path(argv[1]);
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return 0;
  if (!release::is_staging_folder_name(path.filename().string()) ||
      !fs::is_directory(fs::symlink_status(path, error))) {
    std::fprintf(stderr, "release_cleanup: %s is no release's staging folder\n", argv[1]);
    return 1;
  }
  const release::Staging staging(path.string());
  std::optional<release::ReleasePlan> plan;
  if (fs::exists(staging.plan(), error)) plan = release::load_plan(staging);
  fs::remove_all(path, error);
  if (plan) release::remove_made_folders(plan->made_folders);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  return 0;
}
