// release_items STAGING SOURCE_TREE LINUX_FILE LINUX_TOOL WINDOWS_FILE WINDOWS_TOOL PAGE
// The fourth step of a release (tools/release.sh), once the three builds are done: puts each of
// the release's items together in the staging folder, under the name it is published with, and
// checks it there. Each distribution file (LINUX_FILE, WINDOWS_FILE) is read back through its
// layout record, as the installer will read it: it must carry its system's freshly built tool
// (LINUX_TOOL, WINDOWS_TOOL), the checked patch and what the release knows of the image; the
// page (PAGE) likewise, through the record of its block of pieces; each must also carry the
// release line's piece that the release made. The patches for emulators are made and applied
// back (the translation's, each earlier version's update, each add-on's); then SHA256SUMS, and
// the players' note from its template in SOURCE_TREE. Exit status 0, or 1 after one French line
// on standard error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/image/image_form.h"
#include "distribution/page_readback.h"
#include "distribution/readback_check.h"
#include "distribution/release/combinations.h"
#include "distribution/release/digests.h"
#include "distribution/release/emulator_patches.h"
#include "distribution/release/players_note.h"
#include "distribution/release/release_facts.h"
#include "distribution/release/release_items.h"
#include "distribution/release/staging.h"
#include "distribution/whole_file.h"

namespace {

using distribution::FileMode;
using release::read_or_refuse;
using release::write_or_refuse;
// Says why an item cannot be made; the release then stops.
using Refusal = release::StepRefusal;

void check_or_refuse(const std::string& fault) {
  if (!fault.empty()) throw Refusal{fault};
}

// What the items are made of, read once for every item.
struct Inputs {
  const release::ReleasePlan& plan;
  const release::Staging& staging;
  std::string linux_tool_path;  // the Linux tool, which applies the patch for emulators back
  std::string linux_tool;       // the tools just built, as the installers must carry them
  std::string windows_tool;
  std::string patch;       // the checked patch
  std::string image;       // the group's headered image, empty without one
  std::string translated;  // the plain translation, empty without an image
  std::string line;        // the release line's piece, empty without one
};

distribution::ExpectedContents expected_of(const Inputs& inputs, std::string_view tool) {
  distribution::ExpectedContents expected{tool, inputs.patch, std::nullopt, std::nullopt,
                                          inputs.line};
  if (inputs.plan.has_image()) {
    expected.image = inputs.image;
    expected.translated = inputs.translated;
  }
  return expected;
}

// A distribution file copied in, then read back.
void stage_installer(const Inputs& inputs, const std::string& item, const std::string& built,
                     const std::string& tool) {
  ::mkdir(item.substr(0, item.find('/')).c_str(), 0777);
  write_or_refuse(item, read_or_refuse(built), FileMode::kExecutable);
  check_or_refuse(
      distribution::check_readback(item, read_or_refuse(item), expected_of(inputs, tool)));
}

void stage_page(const Inputs& inputs, const std::string& item, const std::string& built) {
  write_or_refuse(item, read_or_refuse(built), FileMode::kData);
  check_or_refuse(
      distribution::check_page_readback(item, read_or_refuse(item), expected_of(inputs, {})));
}

// The BPS for emulators, from the cartridge data to the translated image without its header;
// it comes first, with the line that names both patches for emulators.
void stage_emulator_bps(const Inputs& inputs, const std::string& item) {
  const std::string name = inputs.plan.emulator_name();
  std::printf("== Making the patches for emulators (image without header): %s.bps, %s.ips\n",
              name.c_str(), name.c_str());
  if (inputs.plan.rom_name.empty()) {
    std::printf(
        "Give --rom-name with the ROM's usual name (for example --rom-name \"Korvath (Japan)\"): "
        "emulators take a patch only under the name of the ROM beside it.\n");
  }
  std::fflush(stdout);
  check_or_refuse(release::make_checked_bps(item, common::after_copier_header(inputs.image),
                                            common::after_copier_header(inputs.translated)));
}

// The BPS for emulators from an earlier version's translated image without header to this
// version's.
void stage_update_bps(const Inputs& inputs, const release::ReleaseItem& item) {
  const std::string earlier = read_or_refuse(inputs.staging.earlier_image(item.index));
  check_or_refuse(release::make_checked_bps(item.name, common::after_copier_header(earlier),
                                            common::after_copier_header(inputs.translated)));
}

// The BPS for emulators from the translation without header to the translation with one add-on.
void stage_add_on_bps(const Inputs& inputs, const release::ReleaseItem& item) {
  const std::string with_add_on =
      read_or_refuse(release::combination_result(inputs.staging, std::size_t{1} << item.index));
  check_or_refuse(release::make_checked_bps(item.name,
                                            common::after_copier_header(inputs.translated),
                                            common::after_copier_header(with_add_on)));
}

// The checked patch for the image without header, applied back by the tool just built.
void stage_emulator_ips(const Inputs& inputs, const std::string& item) {
  check_or_refuse(release::make_checked_headerless_ips(item, inputs.patch, inputs.image,
                                                       inputs.translated, inputs.linux_tool_path,
                                                       inputs.staging.work_file("by-ips.sfc")));
}

// The SHA-256 of every item before it, as sha256sum writes them.
void stage_sums(const std::vector<release::ReleaseItem>& items, const std::string& item) {
  std::string sums;
  for (const release::ReleaseItem& summed : items) {
    if (release::is_summed(summed)) {
      sums += release::sha256_hex(read_or_refuse(summed.name)) + "  " + summed.name + "\n";
    }
  }
  write_or_refuse(item, sums, FileMode::kData);
}

void stage_note(const Inputs& inputs, const std::string& source_tree, const std::string& item) {
  const std::optional<release::ReleaseFacts> facts =
      release::gather_facts(inputs.plan, inputs.staging);
  if (!facts) throw Refusal{item + ": les faits de la version n'ont pas pu être lus"};
  const std::string template_path = source_tree + "/" + std::string(release::kNoteTemplate);
  std::string error;
  const std::string note = release::players_note(read_or_refuse(template_path), *facts, error);
  if (!error.empty()) throw Refusal{template_path + ": " + error};
  write_or_refuse(item, note, FileMode::kData);
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<release::StepStart> start = release::start_step(
      argc, argv, 6,
      "release_items STAGING SOURCE_TREE LINUX_FILE LINUX_TOOL WINDOWS_FILE WINDOWS_TOOL PAGE",
      status);
  if (!start) return status;
  const release::Staging& staging = start->staging;
  const release::ReleasePlan& plan = start->plan;
  const std::string source_tree = argv[2];
  try {
    const std::string linux_file = argv[3], windows_file = argv[5], page = argv[7];
    const Inputs inputs{
        plan,
        staging,
        argv[4],
        read_or_refuse(argv[4]),
        read_or_refuse(argv[6]),
        read_or_refuse(staging.item("zozez.ips")),
        plan.has_image() ? read_or_refuse(staging.headered_image()) : std::string(),
        plan.has_image() ? read_or_refuse(release::plain_translation(staging)) : std::string(),
        plan.has_line() ? read_or_refuse(staging.line_piece()) : std::string(),
    };
    // Items are named as they are published: in the staging folder.
    if (::chdir(staging.path().c_str()) != 0) {
      throw Refusal{staging.path() + ": " + std::strerror(errno)};
    }
    const std::vector<release::ReleaseItem> items = release::release_items(plan);
    for (const release::ReleaseItem& item : items) {
      switch (item.role) {
        case release::ItemRole::kLinuxInstaller:
          stage_installer(inputs, item.name, linux_file, inputs.linux_tool);
          break;
        case release::ItemRole::kWindowsInstaller:
          stage_installer(inputs, item.name, windows_file, inputs.windows_tool);
          break;
        case release::ItemRole::kPage:
          stage_page(inputs, item.name, page);
          break;
        case release::ItemRole::kPatch:
          break;  // the checked patch, staged by the release's second step
        case release::ItemRole::kEmulatorBps:
          stage_emulator_bps(inputs, item.name);
          break;
        case release::ItemRole::kEmulatorIps:
          stage_emulator_ips(inputs, item.name);
          break;
        case release::ItemRole::kUpdateBps:
          stage_update_bps(inputs, item);
          break;
        case release::ItemRole::kAddOnBps:
          stage_add_on_bps(inputs, item);
          break;
        case release::ItemRole::kSums:
          stage_sums(items, item.name);
          break;
        case release::ItemRole::kNote:
          stage_note(inputs, source_tree, item.name);
          break;
      }
    }
  } catch (const Refusal& refusal) {
    return release::refuse(refusal.line);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
