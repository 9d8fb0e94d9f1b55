#include "front_end/installer/patch_action.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "front_end/core/cp437.h"
#include "front_end/core/failure.h"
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
  return {utf8_from_cp437(texts.temporary_image_name), utf8_from_cp437(texts.patch_file_name),
          utf8_from_cp437(texts.tool_file_name)};
}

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

// True when the copy that the tool patched is the translated image: its length, CRC-32, SHA-1.
bool result_is_translated(WorkFolder& work, const Texts& texts,
                          const common::ImageKnowledge& image) {
  const std::unique_ptr<RandomAccessFile> result =
      work.open_file(utf8_from_cp437(texts.temporary_image_name));
  return common::is_translated_image(checksums_of(*result), image);
}

// Fills the work folder: the copy of the image, the patch and the tool. The refusal's line, or
// "" when all is there.
std::string prepare_work(WorkFolder& work, const Texts& texts, InstallerSystem& system,
                         const ImageCandidate& image) {
  const common::ImageKnowledge& knowledge = system.pieces.image();
  ImageCopy copy;
  {
    const std::unique_ptr<RandomAccessFile> file =
        work.create_file(utf8_from_cp437(texts.temporary_image_name));
    copy = copy_image(system.folder, image, knowledge, system.inflater, *file);
  }
  // The bytes copied are the bytes checked: an image that went or changed since the search fails
  // here.
  if (copy.fault != common::ZipFault::kNone) {
    return archive_fault_line(texts, copy.fault, screen_name(image));
  }
  if (!copy.whole || (knowledge.known && !common::is_known_cartridge(copy.cartridge, knowledge))) {
    return vanished_line(texts, screen_name(image));
  }
  system.pieces.write_patch(*work.create_file(utf8_from_cp437(texts.patch_file_name)));
  system.tool.install(work, system.pieces, texts);
  return {};
}

// From the busy screen to the result's name, once the image is chosen. An earlier zozez.smc is
// replaced only by a result that passed its test.
void make_translated_image(Platform& platform, const Texts& texts, InstallerSystem& system,
                           const ImageCandidate& image) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.busy_text);
  platform.present();  // the copy takes a while
  std::unique_ptr<WorkFolder> work;
  try {
    work = system.folder.make_work_folder(texts.work_mark);
    if (const std::string refusal = prepare_work(*work, texts, system, image); !refusal.empty()) {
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
  if (image.file != utf8_from_cp437(texts.source_image_name) || image.in_archive) {
    platform.print_line(image_used_line(texts, screen_name(image)));
  }
  bool success_held = false;
  const common::ImageKnowledge& knowledge = system.pieces.image();
  if (system.tool.apply(platform, *work, texts, success_held) != 0) {
    // The tool's own line stands above; a full disk is said as it is at every other step.
    report(platform, tool_ran_out_of_room(*work, texts, knowledge) ? texts.disk_full_text
                                                                   : texts.tool_failed_text);
    return;
  }
  if (knowledge.known && !result_is_translated(*work, texts, knowledge)) {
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
  // The tool's success line stands only over a result that is checked and named.
  if (success_held) platform.print_line(texts.tool_success_text);
}

// The line that refuses the image when the search found none.
std::string refusal_of(const Texts& texts, const ImageSearch& search, bool given,
                       const common::ImageKnowledge& knowledge, bool& with_checksum) {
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
  const std::string first = given.given() ? given.name : utf8_from_cp437(texts.source_image_name);
  // A long search shows its line, then gives the screen a moment now and then: keys typed
  // meanwhile are dropped, and the page's browser paints the line.
  bool searching = false;
  std::chrono::steady_clock::time_point last_moment;
  const bool only_first = given.given() && !given.with_others;
  const ImageSearch search = find_image(
      system.folder, first, only_first, knowledge, system.inflater,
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
  if (search.kind != ImageKind::kMatching) {
    bool with_checksum = false;
    refuse(platform, texts, refusal_of(texts, search, given.given(), knowledge, with_checksum));
    if (with_checksum) {
      platform.print_line(checksum_line(texts, search.first_crc32, knowledge.cartridge_crc32));
    }
    return;
  }
  if (system.folder.same_file(search.image.file, utf8_from_cp437(texts.target_image_name))) {
    refuse(platform, texts, image_is_result_line(texts, screen_name(search.image)));
    return;
  }
  if (!system.pieces.whole()) {
    refuse(platform, texts, texts.distribution_error_text);
    return;
  }
  make_translated_image(platform, texts, system, search.image);
}

}  // namespace

void run_patch_action(Platform& platform, const Texts& texts, InstallerSystem& system) {
  patch_image(platform, texts, system);
  // Keys typed while the action ran, or before it began, are not meant for the menu that follows.
  platform.drop_typed_keys();
}

}  // namespace front_end
