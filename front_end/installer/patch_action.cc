#include "front_end/installer/patch_action.h"

#include <algorithm>
#include <array>

#include "front_end/core/failure.h"
#include "front_end/core/folder_guard.h"
#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/header.h"

namespace front_end {

namespace {

constexpr int kReadFile = 1, kWriteFile = 2;

// The bell and a message under the header; the tool does not run.
void refuse(Platform& platform, const Texts& texts, const std::string& text) {
  platform.close_file(kReadFile);
  draw_header(platform, texts);
  platform.print_line("");
  platform.sound_bell();
  platform.print_line(text);
}

// The tool must never run from pieces that were not taken out whole: the
// distribution file has to be in the current folder, as long as its layout says.
bool distribution_file_is_whole(Platform& platform, const Texts& texts,
                                const DistributionLayout& layout) {
  const std::int64_t needed = static_cast<std::int64_t>(
      std::max(layout.tool_base + layout.tool_length, layout.patch_base + layout.patch_length));
  const std::int64_t length = platform.existing_file_length(texts.distribution_file_name);
  return length >= needed;
}

// The three names that the action deletes and writes.
std::array<const std::string*, 3> outputs(const Texts& texts) {
  return {&texts.target_image_name, &texts.patch_file_name, &texts.tool_file_name};
}

// An output name that leads to the image or to the distribution file (a link, or the image
// moved there and linked back): deleting or writing it would destroy the input.
bool an_output_is_an_input(const Texts& texts) {
  for (const std::string* output : outputs(texts)) {
    for (const std::string* input : {&texts.source_image_name, &texts.distribution_file_name}) {
      if (is_same_file(*output, *input)) return true;
    }
  }
  return false;
}

// Anything still bearing an output's name after the deletes: a file, a folder, a link.
bool an_output_is_left(const Texts& texts) {
  for (const std::string* output : outputs(texts)) {
    if (name_exists(*output)) return true;
  }
  return false;
}

// Steps from the busy screen to the last delete, once every check has passed.
void copy_extract_and_apply(Platform& platform, const Texts& texts,
                            const DistributionLayout& layout) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.busy_text);
  platform.close_file(kReadFile);
  platform.close_file(kWriteFile);
  platform.run_command(texts.copy_command);
  const bool whole =
      extract_piece(platform, texts, layout.tool_base, layout.tool_length, texts.tool_file_name) &&
      extract_piece(platform, texts, layout.patch_base, layout.patch_length, texts.patch_file_name);
  if (!whole) {
    platform.run_command(texts.delete_patch_command);
    platform.run_command(texts.delete_tool_command);
    refuse(platform, texts, texts.leftover_text);
    return;
  }
  draw_header(platform, texts);
  platform.print_line("");
  platform.run_command(texts.tool_command);
  platform.run_command(texts.delete_patch_command);
  platform.run_command(texts.delete_tool_command);
}

// Closes both files and deletes the tool and the patch, whatever fails on the way.
void remove_temporaries(Platform& platform, const Texts& texts) noexcept {
  for (const int number : {kWriteFile, kReadFile}) {
    try {
      platform.close_file(number);
    } catch (...) {
      // Its bytes are lost with the run; the file itself is deleted below.
    }
  }
  for (const std::string* command : {&texts.delete_patch_command, &texts.delete_tool_command}) {
    try {
      platform.run_command(*command);
    } catch (...) {
      // The report of the first failure matters more.
    }
  }
}

}  // namespace

void run_patch_action(Platform& platform, const Texts& texts) {
  platform.close_file(kReadFile);
  platform.open_byte_file(texts.source_image_name, kReadFile);
  // Held until the last delete: a second installer in this folder finds it taken and stops.
  const ExclusiveLock lock(texts.source_image_name);
  if (!lock.held()) {
    refuse(platform, texts, texts.busy_folder_text);
    return;
  }
  if (platform.file_length(kReadFile) != expected_image_size) {
    refuse(platform, texts, texts.image_error_text);
    return;
  }
  const DistributionLayout layout = distribution_layout();
  if (!distribution_file_is_whole(platform, texts, layout)) {
    refuse(platform, texts, texts.distribution_error_text);
    return;
  }
  if (an_output_is_an_input(texts)) {
    refuse(platform, texts, texts.linked_file_text);
    return;
  }
  platform.run_command(texts.delete_target_command);
  platform.run_command(texts.delete_patch_command);
  platform.run_command(texts.delete_tool_command);
  // A delete that failed (a folder that cannot be written to) leaves an old file that the
  // copy or the extraction would only write over, and the tool would read its old tail.
  if (an_output_is_left(texts)) {
    refuse(platform, texts, texts.leftover_text);
    return;
  }
  try {
    copy_extract_and_apply(platform, texts, layout);
  } catch (const PlatformFailure&) {
    // The failure report ends the run: no half-written tool or patch may stay behind it.
    remove_temporaries(platform, texts);
    throw;
  }
}

bool extract_piece(Platform& platform, const Texts& texts, double offset, double length,
                   const std::string& name) {
  const DistributionLayout layout = distribution_layout();
  platform.open_byte_file(texts.distribution_file_name, kReadFile);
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
