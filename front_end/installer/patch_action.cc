#include "front_end/installer/patch_action.h"

#include <algorithm>

#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/menu.h"

namespace front_end {

namespace {

constexpr int kReadFile = 1, kWriteFile = 2;

// The bell and a message under the header; nothing else happens.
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

}  // namespace

void run_patch_action(Platform& platform, const Texts& texts) {
  platform.close_file(kReadFile);
  platform.open_byte_file(texts.source_image_name, kReadFile);
  if (platform.file_length(kReadFile) != expected_image_size) {
    refuse(platform, texts, texts.image_error_text);
    return;
  }
  const DistributionLayout layout = distribution_layout();
  if (!distribution_file_is_whole(platform, texts, layout)) {
    refuse(platform, texts, texts.distribution_error_text);
    return;
  }
  platform.run_command(texts.delete_target_command);
  platform.run_command(texts.delete_patch_command);
  platform.run_command(texts.delete_tool_command);
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.busy_text);
  platform.close_file(kReadFile);
  platform.close_file(kWriteFile);
  platform.run_command(texts.copy_command);
  extract_piece(platform, texts, layout.tool_base, layout.tool_length, texts.tool_file_name);
  extract_piece(platform, texts, layout.patch_base, layout.patch_length, texts.patch_file_name);
  draw_header(platform, texts);
  platform.print_line("");
  platform.run_command(texts.tool_command);
  platform.run_command(texts.delete_patch_command);
  platform.run_command(texts.delete_tool_command);
}

void extract_piece(Platform& platform, const Texts& texts, double offset, double length,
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
  platform.close_file(kWriteFile);
  platform.close_file(kReadFile);
}

}  // namespace front_end
