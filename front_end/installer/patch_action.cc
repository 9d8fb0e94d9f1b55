#include "front_end/installer/patch_action.h"

#include <algorithm>
#include <array>
#include <vector>

#include "front_end/core/failure.h"
#include "front_end/core/folder_files.h"
#include "front_end/core/folder_guard.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/header.h"
#include "front_end/installer/image_check.h"

namespace front_end {

namespace {

constexpr int kReadFile = 1, kWriteFile = 2;
constexpr std::int64_t kBlock = 64 * 1024;

// The bell and a message under the header; the tool does not run.
void refuse(Platform& platform, const Texts& texts, const std::string& text) {
  platform.close_file(kReadFile);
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

// A piece of the distribution file: where it lies, and the name it is taken out under.
struct Piece {
  double base;
  double length;
  const std::string& name;
};

std::array<Piece, 2> pieces(const Texts& texts, const DistributionLayout& layout) {
  return {Piece{layout.tool_base, layout.tool_length, texts.tool_file_name},
          Piece{layout.patch_base, layout.patch_length, texts.patch_file_name}};
}

// The tool must never run from pieces that were not taken out whole: the program's own file has
// to be as long as its layout says.
bool distribution_file_is_whole(Platform& platform, const DistributionLayout& layout) {
  const std::int64_t needed = static_cast<std::int64_t>(
      std::max(layout.tool_base + layout.tool_length, layout.patch_base + layout.patch_length));
  try {
    platform.open_own_program(kReadFile);
    const std::int64_t length = platform.file_length(kReadFile);
    platform.close_file(kReadFile);
    return length >= needed;
  } catch (const PlatformFailure&) {
    platform.close_file(kReadFile);
    return false;
  }
}

// The names that the action deletes and writes.
std::array<const std::string*, 4> outputs(const Texts& texts) {
  return {&texts.target_image_name, &texts.patch_file_name, &texts.tool_file_name,
          &texts.temporary_image_name};
}

// An output name that leads to the image or to the distribution file (a link, or the image
// moved there and linked back): deleting or writing it would destroy the input.
bool an_output_is_an_input(const Texts& texts, const std::string& image) {
  for (const std::string* output : outputs(texts)) {
    for (const std::string* input : {&image, &texts.distribution_file_name}) {
      if (is_same_file(*output, *input)) return true;
    }
  }
  return false;
}

// True when the file `name` holds the piece's bytes, whole or cut short: a leftover of an earlier
// run, which may have been stopped in the middle of the extraction.
bool holds_piece(Platform& platform, const Piece& piece) {
  const std::int64_t length = platform.existing_file_length(piece.name);
  if (length < 0 || length > static_cast<std::int64_t>(piece.length)) return false;
  platform.open_own_program(kReadFile);
  platform.open_byte_file(piece.name, kWriteFile);
  bool same = true;
  std::string ours;
  std::string theirs;
  for (std::int64_t at = 0; same && at < length; at += kBlock) {
    const auto count = static_cast<std::size_t>(std::min(kBlock, length - at));
    ours.assign(count, '\0');
    theirs.assign(count, '\0');
    platform.read_bytes_at(kReadFile, static_cast<std::int64_t>(piece.base) + at + 1, ours);
    platform.read_bytes_at(kWriteFile, at + 1, theirs);
    same = ours == theirs;
  }
  platform.close_file(kWriteFile);
  platform.close_file(kReadFile);
  return same;
}

// The first piece's name that something of the player's bears (a file with other bytes, a
// folder, a link), or nullptr: the action never deletes what it did not make.
const std::string* a_player_file(Platform& platform, const Texts& texts,
                                 const DistributionLayout& layout) {
  for (const Piece& piece : pieces(texts, layout)) {
    if (name_exists(piece.name) && !holds_piece(platform, piece)) return &piece.name;
  }
  return nullptr;
}

// Anything still bearing an output's name after the deletes: a file, a folder, a link.
bool an_output_is_left(const Texts& texts) {
  for (const std::string* output : {&texts.patch_file_name, &texts.tool_file_name}) {
    if (name_exists(*output)) return true;
  }
  return false;
}

// Closes both files; bytes that cannot be written out are lost with the file they belong to.
void close_quietly(Platform& platform) noexcept {
  for (const int number : {kWriteFile, kReadFile}) {
    try {
      platform.close_file(number);
    } catch (...) {
      // The file is removed as a temporary; the first failure is the one reported.
    }
  }
}

// What the action writes and must not leave behind: the copy under its temporary name, the tool
// and the patch. Removed on every way out of the action that does not keep them, files closed
// first; without commands, so that nothing can wait. A signal or a closed console that ends the
// program meanwhile removes them too.
class Temporaries {
 public:
  Temporaries(Platform& platform, const Texts& texts)
      : platform_(platform),
        texts_(texts),
        copy_(texts.temporary_image_name),
        tool_(texts.tool_file_name),
        patch_(texts.patch_file_name) {}
  ~Temporaries() {
    close_quietly(platform_);
    for (const std::string* name :
         {&texts_.temporary_image_name, &texts_.patch_file_name, &texts_.tool_file_name}) {
      remove_file(*name);
    }
  }
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

 private:
  Platform& platform_;
  const Texts& texts_;
  const RemovedOnInterrupt copy_;
  const RemovedOnInterrupt tool_;
  const RemovedOnInterrupt patch_;
};

// Copies the open file kReadFile from the 0-based offset `from` to its end into kWriteFile from
// the 0-based offset `to`, in blocks.
void copy_blocks(Platform& platform, std::int64_t from, std::int64_t to) {
  const std::int64_t end = platform.file_length(kReadFile);
  std::string block;
  for (std::int64_t at = from; at < end; at += kBlock) {
    block.assign(static_cast<std::size_t>(std::min(kBlock, end - at)), '\0');
    platform.read_bytes_at(kReadFile, at + 1, block);
    platform.write_bytes_at(kWriteFile, to + (at - from) + 1, block);
  }
}

// The copy that the tool patches, under the temporary name, made by the front end itself so that
// it never inherits the image's read-only mark: the stored header and the cartridge data when
// the image is known (so that any dump gives the bytes of the headered one), else the image as
// it is.
void write_copy(Platform& platform, const Texts& texts, const std::string& image,
                const distribution::ImageKnowledge& knowledge) {
  platform.open_byte_file(image, kReadFile);
  platform.open_byte_file(texts.temporary_image_name, kWriteFile);
  if (knowledge.known) {
    const std::string header(reinterpret_cast<const char*>(knowledge.header),
                             sizeof knowledge.header);
    platform.write_bytes_at(kWriteFile, 1, header);
    copy_blocks(platform, cartridge_offset(platform.file_length(kReadFile)),
                static_cast<std::int64_t>(header.size()));
  } else {
    copy_blocks(platform, 0, 0);
  }
  platform.close_file(kWriteFile);
  platform.close_file(kReadFile);
}

// True when the temporary copy is the translated image: its length, CRC-32 and SHA-1.
bool result_is_translated(Platform& platform, const Texts& texts,
                          const distribution::ImageKnowledge& knowledge) {
  platform.open_byte_file(texts.temporary_image_name, kReadFile);
  const Checksums sums = checksums_of_open_file(platform, kReadFile, 0);
  platform.close_file(kReadFile);
  return static_cast<std::uint64_t>(sums.length) == knowledge.translated_length &&
         sums.crc32 == knowledge.translated_crc32 &&
         std::equal(sums.sha1.begin(), sums.sha1.end(), knowledge.translated_sha1);
}

// From the busy screen to the result's name, once every check has passed. An earlier zozez.smc
// is replaced only by a result that passed its test.
void make_translated_image(Platform& platform, const Texts& texts, const std::string& image,
                           const DistributionLayout& layout,
                           const distribution::ImageKnowledge& knowledge) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.busy_text);
  platform.close_file(kReadFile);
  platform.close_file(kWriteFile);
  const Temporaries temporaries(platform, texts);
  bool whole = true;
  try {
    write_copy(platform, texts, image, knowledge);
    for (const Piece& piece : pieces(texts, layout)) {
      whole = whole && extract_piece(platform, texts, piece.base, piece.length, piece.name);
    }
  } catch (const PlatformFailure& failure) {
    close_quietly(platform);
    const bool disk_full = std::string(failure.what()) == failure_message::kDiskFull;
    refuse(platform, texts, disk_full ? texts.disk_full_text : texts.write_error_text);
    return;
  }
  if (!whole) {
    refuse(platform, texts, texts.leftover_text);
    return;
  }
  draw_header(platform, texts);
  platform.print_line("");
  if (image != texts.source_image_name) platform.print_line(image_used_line(texts, image));
  const int tool_status = platform.run_command(texts.temporary_tool_command);
  platform.run_command(texts.delete_patch_command);
  platform.run_command(texts.delete_tool_command);
  if (tool_status != 0) {
    report(platform, texts.tool_failed_text);
    return;
  }
  if (knowledge.known && !result_is_translated(platform, texts, knowledge)) {
    report(platform, texts.result_mismatch_text);
    return;
  }
  if (!replace_file(texts.temporary_image_name, texts.target_image_name)) {
    report(platform, texts.rename_failed_text);
  }
}

// The image to patch, or "" after the refusal that says why there is none.
std::string choose_image(Platform& platform, const Texts& texts, const std::string& given_image,
                         const distribution::ImageKnowledge& knowledge) {
  const std::string& first = given_image.empty() ? texts.source_image_name : given_image;
  if (!knowledge.known) {
    // Only the length is known: the image given, else krv.smc, created empty when missing.
    if (!given_image.empty() && platform.existing_file_length(first) < 0) {
      refuse(platform, texts, texts.image_error_text);
      return {};
    }
    platform.open_byte_file(first, kReadFile);
    const bool fits = platform.file_length(kReadFile) == expected_image_size;
    platform.close_file(kReadFile);
    if (fits) return first;
    refuse(platform, texts, texts.image_error_text);
    return {};
  }
  // A copy that a run cut short left under the temporary name matches too, but is no image.
  std::vector<std::string> not_images;
  for (const std::string* output : outputs(texts)) not_images.push_back(*output);
  const FoundImage found = find_image(platform, first, knowledge, kReadFile, not_images);
  if (found.check.kind == ImageKind::kMatching) return found.name;
  if (found.check.kind == ImageKind::kTranslated) {
    draw_header(platform, texts);
    platform.print_line("");
    platform.print_line(translated_line(texts, found.name));
    return {};
  }
  if (found.name == texts.source_image_name) {
    // As when only the length is known: a missing krv.smc is left empty, to say where it goes.
    platform.open_byte_file(found.name, kReadFile);
    platform.close_file(kReadFile);
  }
  refuse(platform, texts, texts.image_error_text);
  platform.print_line(checksum_line(texts, found.check.cartridge_crc32, knowledge.cartridge_crc32));
  return {};
}

void patch_image(Platform& platform, const Texts& texts, const std::string& given_image) {
  platform.close_file(kReadFile);
  const distribution::ImageKnowledge knowledge = image_knowledge();
  const std::string image = choose_image(platform, texts, given_image, knowledge);
  if (image.empty()) return;
  // Held until the result has its name: a second installer in this folder finds it taken and
  // stops.
  const ExclusiveLock lock(image);
  if (!lock.held()) {
    refuse(platform, texts, texts.busy_folder_text);
    return;
  }
  const DistributionLayout layout = distribution_layout();
  if (!distribution_file_is_whole(platform, layout)) {
    refuse(platform, texts, texts.distribution_error_text);
    return;
  }
  if (an_output_is_an_input(texts, image)) {
    refuse(platform, texts, texts.linked_file_text);
    return;
  }
  if (const std::string* name = a_player_file(platform, texts, layout)) {
    refuse(platform, texts, player_file_line(texts, *name));
    return;
  }
  // A copy left by a run that was cut short goes; a folder of that name is not ours to delete.
  if (!remove_file(texts.temporary_image_name)) {
    refuse(platform, texts, player_file_line(texts, texts.temporary_image_name));
    return;
  }
  platform.run_command(texts.delete_patch_command);
  platform.run_command(texts.delete_tool_command);
  // A delete that failed (a folder that cannot be written to) leaves an old file that the
  // extraction would only write over, and the tool would read its old tail.
  if (an_output_is_left(texts)) {
    refuse(platform, texts, texts.leftover_text);
    return;
  }
  make_translated_image(platform, texts, image, layout, knowledge);
}

}  // namespace

void run_patch_action(Platform& platform, const Texts& texts, const std::string& given_image) {
  patch_image(platform, texts, given_image);
  // Keys typed while the action ran, or before it began, are not meant for the menu that follows.
  platform.drop_typed_keys();
}

bool extract_piece(Platform& platform, const Texts& /*texts*/, double offset, double length,
                   const std::string& name) {
  const DistributionLayout layout = distribution_layout();
  platform.open_own_program(kReadFile);
  platform.open_byte_file(name, kWriteFile);
  std::string buffer(1, ' ');
  for (double k = layout.counter_start + layout.step; k <= length; k += layout.step) {
    buffer[0] = ' ';  // a space before each read: the one-character text is refilled
    platform.read_bytes_at(kReadFile, static_cast<std::int64_t>(offset + k), buffer);
    platform.write_bytes_at(kWriteFile, static_cast<std::int64_t>(k), buffer);
  }
  const bool exact = platform.file_length(kWriteFile) == static_cast<std::int64_t>(length);
  platform.close_file(kWriteFile);
  platform.close_file(kReadFile);
  return exact;
}

}  // namespace front_end
