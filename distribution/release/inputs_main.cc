// release_inputs STAGING BUILD_INPUTS
// The second step of a release (tools/release.sh): reads the group's patch and image once, into
// the staging folder, checks that the patch is whole and that the image (with or without its
// copier header) is the one it fits, prints the image's cartridge sums for a ROM database, and
// gives the three builds their copies in BUILD_INPUTS: zozez.ips and krv.smc (the image with
// its header; none without an image), each rewritten only when its bytes change. It reads and
// checks the release line's files likewise, into the work folder: the add-ons (each whole,
// changing the translated image, touching no byte of another), the earlier versions' patches
// (each making another translated image of the group's image) and the DAT of known dumps. Exit
// status 0, or 1 after one French line on standard error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/image/image_form.h"
#include "common/ips/memory_apply.h"
#include "distribution/group_image.h"
#include "distribution/patch_check.h"
#include "distribution/release/group_files.h"
#include "distribution/release/known_dumps.h"
#include "distribution/release/line_checks.h"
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

// Reads each of `files` (patches) once; one French line when one cannot be read, or "".
std::string read_patches(const std::vector<release::NamedFile>& files,
                         std::vector<std::string>& patches) {
  for (const release::NamedFile& file : files) {
    patches.emplace_back();
    if (std::string line =
            release::read_group_file(file.file, release::GroupFile::kPatch, patches.back());
        !line.empty()) {
      return line;
    }
  }
  return {};
}

// Writes each of `patches` where `place` puts the i-th in the work folder; one line, or "".
template <class Place>
std::string stage_patches(const std::vector<std::string>& patches, Place place) {
  std::string error;
  for (std::size_t i = 0; i < patches.size(); ++i) {
    if (!distribution::write_file_atomically(place(i), patches[i], distribution::FileMode::kData,
                                             error)) {
      return error;
    }
  }
  return {};
}

// The add-ons, the earlier versions and the DAT, read once, checked against the group's headered
// image and staged in the work folder. One French line when one is refused, or "".
std::string check_line(const release::ReleasePlan& plan, const release::Staging& staging,
                       const std::string& headered, const std::string& patch) {
  std::vector<std::string> add_ons, earlier;
  if (std::string line = read_patches(plan.add_ons, add_ons); !line.empty()) return line;
  if (std::string line = read_patches(plan.previous, earlier); !line.empty()) return line;
  const std::string translated = ips::apply_in_memory(headered, patch).value_or(headered);
  if (!plan.add_ons.empty()) {
    std::printf("== Checking the add-ons over the translated image\n");
    if (std::string line = release::describe_add_on_fault(plan.add_ons, add_ons, translated);
        !line.empty()) {
      return line;
    }
    for (std::size_t i = 0; i < add_ons.size(); ++i) {
      std::printf(
          "%s: patch IPS complet, %zu octets, qui ne touche aucun octet d'une autre "
          "option\n",
          release::add_on_name(plan.add_ons[i]).c_str(), add_ons[i].size());
    }
  }
  if (!plan.previous.empty()) {
    std::printf("== Checking the earlier versions' patches over %s\n", plan.image_name.c_str());
    if (std::string line =
            release::describe_earlier_fault(plan.previous, earlier, headered, translated);
        !line.empty()) {
      return line;
    }
  }
  std::string dat;
  if (!plan.dat_name.empty()) {
    std::printf("== Checking %s\n", plan.dat_name.c_str());
    if (std::string line = release::read_group_file(plan.dat_name, release::GroupFile::kDat, dat);
        !line.empty()) {
      return line;
    }
    const release::DatReading reading = release::read_dat(plan.dat_name, dat);
    if (!reading.fault.empty()) return reading.fault;
    std::printf("%s: %zu entrées <rom>, dont %zu roms connues de la taille de la cartouche\n",
                plan.dat_name.c_str(), reading.roms, reading.dumps.size());
  }
  std::fflush(stdout);
  if (std::string error =
          stage_patches(add_ons, [&](std::size_t i) { return staging.add_on_patch(i); });
      !error.empty()) {
    return error;
  }
  if (std::string error =
          stage_patches(earlier, [&](std::size_t i) { return staging.earlier_patch(i); });
      !error.empty()) {
    return error;
  }
  std::string error;
  if (!plan.dat_name.empty() && !distribution::write_file_atomically(
                                    staging.dat(), dat, distribution::FileMode::kData, error)) {
    return error;
  }
  return {};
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
    if (std::string line = check_line(plan, staging, headered, patch); !line.empty()) {
      return refuse(line);
    }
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
