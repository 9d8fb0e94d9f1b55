#include "front_end/installer/patch_action.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/image/image_form.h"
#include "front_end/core/cp437.h"
#include "front_end/core/failure.h"
#include "front_end/installer/add_on_screen.h"
#include "front_end/installer/header.h"
#include "front_end/installer/image_check.h"
#include "front_end/installer/image_copy.h"

namespace front_end {

namespace {

// How often a long search gives the screen a moment.
constexpr std::chrono::milliseconds kSearchMoments{100};

// The bell and a message under the header; nothing has been made.
void refuse(Platform& platform, const Texts& texts, const std::string& text) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.sound_bell();
  platform.print_line(text);
}

// The bell and a message where the cursor stands, below what the tool printed.
void report(Platform& platform, const std::string& text) {
  platform.sound_bell();
  platform.print_line(text);
}

// The names that a run makes in its work folder, as the system spells them.
std::vector<std::string> made_names(const Texts& texts) {
  std::vector<std::string> names = {utf8_from_cp437(texts.temporary_image_name),
                                    utf8_from_cp437(texts.patch_file_name),
                                    utf8_from_cp437(texts.tool_file_name)};
  for (std::size_t i = 0; i < common::kMostAddOns; ++i) {
    names.push_back(utf8_from_cp437(add_on_patch_name(texts, i)));
  }
  return names;
}

// What the action makes, once the image is chosen: from the image of the cartridge, or from an
// earlier version's translation; with the add-ons whose bits are set.
struct Making {
  ImageCandidate image;                // where the image is read from
  std::optional<std::size_t> earlier;  // the earlier version whose translation it is, if any
  std::size_t add_ons = 0;             // bit i: add-on i
};

// The refusal that a failed write in the work folder gets.
std::string write_failure_line(const Texts& texts, const PlatformFailure& failure) {
  const std::string message = failure.what();
  if (message == failure_message::kDiskFull) return texts.disk_full_text;
  if (message == failure_message::kFileAlreadyExists) return texts.work_name_text;
  return texts.write_error_text;
}

// Room that a disk may keep, beyond what the copy lacked of the result, when the tool stopped on
// a write that did not fit: the tool writes in blocks far smaller.
constexpr std::int64_t kRoomMargin = 1 << 20;

// True when the tool's failure is the disk's: the work folder's disk has less room left than the
// copy still lacked of the translated image, with the margin of the tool's last write.
bool tool_ran_out_of_room(WorkFolder& work, const Texts& texts,
                          const common::ImageKnowledge& image) {
  const std::int64_t room = work.room();
  if (room < 0) return false;
  std::int64_t lacking = 0;
  if (image.known) {
    try {
      const std::int64_t copy = work.open_file(utf8_from_cp437(texts.temporary_image_name))->size();
      lacking =
          std::max<std::int64_t>(static_cast<std::int64_t>(image.translated_length) - copy, 0);
    } catch (const PlatformFailure&) {
      // No copy to measure: the margin alone decides.
    }
  }
  return room < lacking + kRoomMargin;
}

// True when the copy that the tool patched is the translated image with the add-ons chosen: its
// length, CRC-32, SHA-1, as the release recorded them.
bool result_is_expected(WorkFolder& work, const Texts& texts, CarriedPieces& pieces,
                        std::size_t add_ons) {
  const std::unique_ptr<RandomAccessFile> result =
      work.open_file(utf8_from_cp437(texts.temporary_image_name));
  const common::Checksums sums = checksums_of(*result);
  if (add_ons == 0) return common::is_translated_image(sums, pieces.image());
  const std::vector<common::Checksums>& combinations = pieces.line().combinations;
  return add_ons < combinations.size() && common::same_checksums(sums, combinations[add_ons]);
}

// Fills the work folder: the copy of the image, the patch (or the earlier version's update), the
// add-ons chosen and the tool. The refusal's line, or "" when all is there.
std::string prepare_work(WorkFolder& work, const Texts& texts, InstallerSystem& system,
                         const Making& making) {
  const common::ImageKnowledge& knowledge = system.pieces.image();
  const common::ReleaseLine& line = system.pieces.line();
  const common::EarlierVersion* earlier =
      making.earlier ? &line.earlier.at(*making.earlier) : nullptr;
  // The copy has the header that the patch was made for, whatever the dump's.
  std::string_view header;
  std::int64_t skip = 0;
  if (earlier) {
    header = earlier->header;
    if (making.image.length != earlier->data.length) {
      skip = static_cast<std::int64_t>(common::kCopierHeaderLength);
    }
  } else if (knowledge.known) {
    header =
        std::string_view(reinterpret_cast<const char*>(knowledge.header), sizeof knowledge.header);
    skip = common::cartridge_offset(making.image.length);
  }
  ImageCopy copy;
  {
    const std::unique_ptr<RandomAccessFile> file =
        work.create_file(utf8_from_cp437(texts.temporary_image_name));
    copy = copy_image(system.folder, making.image, header, skip, system.inflater, *file);
  }
  // The bytes copied are the bytes checked: an image that went or changed since the search fails
  // here.
  if (copy.fault != common::ZipFault::kNone) {
    return archive_fault_line(texts, copy.fault, screen_name(making.image));
  }
  const bool checked =
      earlier ? common::same_checksums(copy.cartridge, earlier->data)
              : !knowledge.known || common::is_known_cartridge(copy.cartridge, knowledge);
  if (!copy.whole || !checked) return vanished_line(texts, screen_name(making.image));
  const std::unique_ptr<RandomAccessFile> patch =
      work.create_file(utf8_from_cp437(texts.patch_file_name));
  if (earlier) {
    system.pieces.write_line_patch(earlier->update, *patch);
  } else {
    system.pieces.write_patch(*patch);
  }
  for (std::size_t i = 0; i < line.add_ons.size(); ++i) {
    if (making.add_ons >> i & 1) {
      system.pieces.write_line_patch(
          line.add_ons[i].patch, *work.create_file(utf8_from_cp437(add_on_patch_name(texts, i))));
    }
  }
  system.tool.install(work, system.pieces, texts);
  return {};
}

// The line that says which image is used, when it is not krv.smc itself: an earlier version's
// translation, updated, or the name of another image.
void say_which_image(Platform& platform, const Texts& texts, InstallerSystem& system,
                     const Making& making) {
  const common::ReleaseLine& line = system.pieces.line();
  if (making.earlier) {
    platform.print_line(update_line(texts, screen_name(making.image),
                                    line.earlier.at(*making.earlier).version, line.version));
  } else if (making.image.file != utf8_from_cp437(texts.source_image_name) ||
             making.image.in_archive) {
    platform.print_line(image_used_line(texts, screen_name(making.image)));
  }
}

// Applies the patch, then the add-ons chosen in the release's order, each by the tool; true
// when every run succeeded, with `success_held` true when each held its success line back.
bool apply_patches(Platform& platform, const Texts& texts, InstallerSystem& system,
                   WorkFolder& work, const Making& making, bool& success_held) {
  if (system.tool.apply(platform, work, texts, texts.patch_file_name, success_held) != 0) {
    return false;
  }
  for (std::size_t i = 0; i < system.pieces.line().add_ons.size(); ++i) {
    if (!(making.add_ons >> i & 1)) continue;
    bool held = false;
    if (system.tool.apply(platform, work, texts, add_on_patch_name(texts, i), held) != 0) {
      return false;
    }
    success_held = success_held && held;
  }
  return true;
}

// From the busy screen to the result's name, once the image and the add-ons are chosen. An
// earlier zozez.smc is replaced only by a result that passed its test.
void make_translated_image(Platform& platform, const Texts& texts, InstallerSystem& system,
                           const Making& making) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.busy_text);
  platform.present();  // the copy takes a while
  std::unique_ptr<WorkFolder> work;
  try {
    work = system.folder.make_work_folder(texts.work_mark);
    if (const std::string refusal = prepare_work(*work, texts, system, making); !refusal.empty()) {
      work.reset();
      refuse(platform, texts, refusal);
      return;
    }
  } catch (const PlatformFailure& failure) {
    work.reset();
    refuse(platform, texts, write_failure_line(texts, failure));
    return;
  }
  draw_header(platform, texts);
  platform.print_line("");
  say_which_image(platform, texts, system, making);
  bool success_held = false;
  if (!apply_patches(platform, texts, system, *work, making, success_held)) {
    // The tool's own line stands above; a full disk is said as it is at every other step.
    report(platform, tool_ran_out_of_room(*work, texts, system.pieces.image())
                         ? texts.disk_full_text
                         : texts.tool_failed_text);
    return;
  }
  if (system.pieces.image().known &&
      !result_is_expected(*work, texts, system.pieces, making.add_ons)) {
    report(platform, texts.result_mismatch_text);
    return;
  }
  try {
    if (!work->move_up(utf8_from_cp437(texts.temporary_image_name),
                       utf8_from_cp437(texts.target_image_name))) {
      report(platform, texts.rename_failed_text);
      return;
    }
  } catch (const PlatformFailure& failure) {
    report(platform, write_failure_line(texts, failure));
    return;
  }
  if (making.add_ons != 0) {
    std::vector<std::string> labels;
    const std::vector<common::AddOn>& add_ons = system.pieces.line().add_ons;
    for (std::size_t i = 0; i < add_ons.size(); ++i) {
      if (making.add_ons >> i & 1) labels.push_back(add_ons[i].label);
    }
    platform.print_line(add_ons_applied_line(texts, labels));
  }
  // The tool's success line stands only over a result that is checked and named.
  if (success_held) platform.print_line(texts.tool_success_text);
}

// The dump that the DAT names by the CRC-32 of the image tried, if it knows it.
const common::KnownDump* known_dump(const common::ReleaseLine& line, std::uint32_t crc32) {
  for (const common::KnownDump& dump : line.known_dumps) {
    if (dump.crc32 == crc32) return &dump;
  }
  return nullptr;
}

// The line that refuses the image when the search found none.
std::string refusal_of(const Texts& texts, const ImageSearch& search, bool given,
                       const common::ImageKnowledge& knowledge, const common::ReleaseLine& line,
                       bool& with_checksum) {
  const std::string name = screen_name(search.image);
  with_checksum = false;
  if (search.fault != common::ZipFault::kNone) {
    return archive_fault_line(texts, search.fault, search.fault_name);
  }
  if (search.first_kind != NameKind::kRegularFile) {
    return unreadable_image_line(texts, name, search.first_kind, given);
  }
  if (search.first_holds_no_image) return empty_archive_line(texts, name);
  if (!search.first_read && !search.first_refused_by_length) return vanished_line(texts, name);
  with_checksum = knowledge.known != 0 && !search.first_refused_by_length;
  if (const common::KnownDump* dump =
          search.first_read ? known_dump(line, search.first_crc32) : nullptr) {
    return known_dump_line(texts, dump->name, line.rom_name);
  }
  return image_error_line(texts, name);
}

void patch_image(Platform& platform, const Texts& texts, InstallerSystem& system) {
  const GivenImage given = system.given_image(platform, texts);
  if (given.declined) {
    refuse(platform, texts, texts.none_given_text);
    return;
  }
  if (given.folder_missing) {
    refuse(platform, texts, folder_missing_line(texts, cp437_from_utf8(given.as_given)));
    return;
  }
  // Held until the result has its name: a second installer in this folder finds it taken and
  // touches nothing.
  const std::unique_ptr<FolderLock> lock = system.folder.lock();
  if (!lock) {
    refuse(platform, texts, texts.busy_folder_text);
    return;
  }
  system.folder.remove_abandoned_work(texts.work_mark, made_names(texts));
  const common::ImageKnowledge& knowledge = system.pieces.image();
  const common::ReleaseLine& line = system.pieces.line();
  const std::string first = given.given() ? given.name : utf8_from_cp437(texts.source_image_name);
  // A long search shows its line, then gives the screen a moment now and then: keys typed
  // meanwhile are dropped, and the page's browser paints the line.
  bool searching = false;
  std::chrono::steady_clock::time_point last_moment;
  const bool only_first = given.given() && !given.with_others;
  const ImageSearch search = find_image(
      system.folder, first, only_first, knowledge, line, system.inflater,
      [&] {
        if (!searching) {
          searching = true;
          draw_header(platform, texts);
          platform.print_line("");
          platform.print_line(texts.search_text);
          platform.present();  // reading the folder's files takes a while
        } else if (std::chrono::steady_clock::now() - last_moment < kSearchMoments) {
          return;
        }
        platform.discard_keys_for(std::chrono::milliseconds(1));
        last_moment = std::chrono::steady_clock::now();
      },
      system.reads_other_lengths);
  if (search.kind == ImageKind::kTranslated) {
    draw_header(platform, texts);
    platform.print_line("");
    platform.print_line(translated_line(texts, screen_name(search.image)));
    return;
  }
  if (search.kind != ImageKind::kMatching && search.kind != ImageKind::kEarlier) {
    bool with_checksum = false;
    refuse(platform, texts,
           refusal_of(texts, search, given.given(), knowledge, line, with_checksum));
    if (with_checksum) {
      platform.print_line(checksum_line(texts, search.first_crc32, knowledge.cartridge_crc32));
    }
    return;
  }
  // An earlier version's zozez.smc gives way to its update, under the same name; the image of
  // the cartridge under the result's name would be lost.
  if (search.kind == ImageKind::kMatching &&
      system.folder.same_file(search.image.file, utf8_from_cp437(texts.target_image_name))) {
    refuse(platform, texts, image_is_result_line(texts, screen_name(search.image)));
    return;
  }
  if (!system.pieces.whole()) {
    refuse(platform, texts, texts.distribution_error_text);
    return;
  }
  Making making{search.image, std::nullopt, 0};
  if (search.kind == ImageKind::kEarlier) making.earlier = search.earlier;
  if (!line.add_ons.empty()) {
    std::vector<std::string> labels;
    for (const common::AddOn& add_on : line.add_ons) labels.push_back(add_on.label);
    const std::optional<std::size_t> chosen = choose_add_ons(platform, texts, labels);
    if (!chosen) return;
    making.add_ons = *chosen;
  }
  make_translated_image(platform, texts, system, making);
}

}  // namespace

void run_patch_action(Platform& platform, const Texts& texts, InstallerSystem& system) {
  patch_image(platform, texts, system);
  // Keys typed while the action ran, or before it began, are not meant for the menu that follows.
  platform.drop_typed_keys();
}

}  // namespace front_end
