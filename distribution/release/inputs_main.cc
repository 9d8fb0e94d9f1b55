// release_inputs STAGING BUILD_INPUTS
// The second step of a release (tools/release.sh): reads the group's patch and image once, into
// the staging folder, checks that the patch is whole and that the image (with or without its
// copier header) is the one it fits, prints the image's cartridge sums for a ROM database, and
// gives the three builds their copies in BUILD_INPUTS: zozez.ips and krv.smc (the image with
// its header; none without an image), each rewritten only when its bytes change. Exit status 0,
// or 1 after one French line on standard error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/image/image_form.h"
#include "distribution/group_image.h"
#include "distribution/patch_check.h"
#include "distribution/release/group_files.h"
#include "distribution/release/release_facts.h"
#include "distribution/release/staging.h"
#include "distribution/whole_file.h"

namespace {

// The build's copy at `path`, rewritten only when its bytes change, so that the builds see
// every change of content and only those, however old the group's file claims to be.
bool give_build(const std::string& path, const std::string& bytes, std::string& error) {
  std::string copy, ignored;
  if (distribution::read_whole_file(path, copy, ignored) && copy == bytes) return true;
  return distribution::write_file_atomically(path, bytes, distribution::FileMode::kData, error);
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<release::StepStart> start =
      release::start_step(argc, argv, 1, "release_inputs STAGING BUILD_INPUTS", status);
  if (!start) return status;
  const release::Staging& staging = start->staging;
  const release::ReleasePlan& plan = start->plan;
  const std::string build_inputs = argv[2];
  using release::refuse;

  std::printf("== Checking %s\n", plan.patch_name.c_str());
  std::fflush(stdout);
  std::string patch, image, error;
  if (std::string line =
          release::read_group_file(plan.patch_name, release::GroupFile::kPatch, patch);
      !line.empty()) {
    return refuse(line);
  }
  if (plan.has_image()) {
    if (std::string line =
            release::read_group_file(plan.image_name, release::GroupFile::kImage, image);
        !line.empty()) {
      return refuse(line);
    }
  }
  const ips::PatchWalk check = distribution::check_patch(patch);
  if (check.fault != ips::PatchFault::kNone) {
    return refuse(distribution::describe_patch_fault(plan.patch_name, check));
  }
  if (!distribution::write_file_atomically(staging.item("zozez.ips"), patch,
                                           distribution::FileMode::kData, error)) {
    return refuse(error);
  }
  std::printf("%s: patch IPS complet, %llu enregistrements, %zu octets\n", plan.patch_name.c_str(),
              static_cast<unsigned long long>(check.records), patch.size());

  std::string headered;
  if (plan.has_image()) {
    std::printf("== Checking %s\n", plan.image_name.c_str());
    std::fflush(stdout);
    const std::size_t given_length = image.size();
    headered = common::headered_form(std::move(image));
    if (std::string line =
            distribution::describe_group_image_fault(plan.image_name, headered, patch);
        !line.empty()) {
      return refuse(line);
    }
    if (!distribution::write_file_atomically(staging.headered_image(), headered,
                                             distribution::FileMode::kData, error)) {
      return refuse(error);
    }
    if (headered.size() != given_length) {
      std::printf(
          "%s: sans en-tête de copieur ; la version met devant elle celui qu'écrivent les "
          "copieurs (%zu octets, nuls sauf les deux premiers, sa taille en blocs de %zu Kio)\n",
          plan.image_name.c_str(), common::kCopierHeaderLength, common::kCopierBlockLength / 1024);
    }
    const release::ImageSums cartridge = release::sums_of(common::after_copier_header(headered));
    std::printf(
        "Source image (%s): its cartridge data without the copier header, as ROM databases "
        "list it:\n  CRC32  %s\n  SHA-1  %s\n",
        plan.image_name.c_str(), cartridge.crc32.c_str(), cartridge.sha1.c_str());
  }

  std::error_code ignored;
  std::filesystem::create_directories(build_inputs, ignored);
  if (!give_build(build_inputs + "/zozez.ips", patch, error)) return refuse(error);
  const std::string build_image = build_inputs + "/krv.smc";
  if (plan.has_image() ? !give_build(build_image, headered, error)
                       : !distribution::remove_output(build_image, error)) {
    return refuse(error);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
