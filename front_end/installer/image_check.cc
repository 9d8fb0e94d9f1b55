#include "front_end/installer/image_check.h"

#include <algorithm>

#include "common/checksums/crc32.h"
#include "front_end/core/folder_files.h"

namespace front_end {

namespace {

constexpr std::int64_t kBlock = 64 * 1024;

bool has_image_length(std::int64_t length) {
  return length == kHeaderedImageLength || length == kHeaderlessImageLength;
}

bool same_digest(const common::Sha1Digest& digest, const std::uint8_t (&stored)[20]) {
  return std::equal(digest.begin(), digest.end(), stored);
}

}  // namespace

std::int64_t cartridge_offset(std::int64_t image_length) {
  return image_length == kHeaderedImageLength
             ? static_cast<std::int64_t>(distribution::kCopierHeaderLength)
             : 0;
}

Checksums checksums_of_open_file(Platform& platform, int number, std::int64_t from) {
  const std::int64_t end = platform.file_length(number);
  common::Crc32 crc;
  common::Sha1 sha1;
  std::string block;
  for (std::int64_t at = from; at < end; at += kBlock) {
    block.assign(static_cast<std::size_t>(std::min(kBlock, end - at)), '\0');
    platform.read_bytes_at(number, at + 1, block);
    crc.update(block);
    sha1.update(block);
  }
  Checksums sums;
  sums.crc32 = crc.value();
  sums.sha1 = sha1.finish();
  sums.length = std::max<std::int64_t>(end - from, 0);
  return sums;
}

ImageCheck check_image(Platform& platform, std::string_view name,
                       const distribution::ImageKnowledge& image, int number) {
  const std::int64_t length = platform.existing_file_length(name);
  if (length < 0) return {};
  platform.open_byte_file(name, number);
  ImageCheck check;
  check.kind = ImageKind::kOther;
  const std::int64_t from = cartridge_offset(length);
  const Checksums cartridge = checksums_of_open_file(platform, number, from);
  check.cartridge_crc32 = cartridge.crc32;
  if (has_image_length(length) && cartridge.crc32 == image.cartridge_crc32 &&
      same_digest(cartridge.sha1, image.cartridge_sha1)) {
    check.kind = ImageKind::kMatching;
  } else if (static_cast<std::uint64_t>(length) == image.translated_length) {
    const Checksums whole = from == 0 ? cartridge : checksums_of_open_file(platform, number, 0);
    if (whole.crc32 == image.translated_crc32 && same_digest(whole.sha1, image.translated_sha1)) {
      check.kind = ImageKind::kTranslated;
    }
  }
  platform.close_file(number);
  return check;
}

FoundImage find_image(Platform& platform, const std::string& first,
                      const distribution::ImageKnowledge& image, int number,
                      const std::vector<std::string>& not_images) {
  FoundImage found{first, check_image(platform, first, image, number)};
  if (found.check.kind == ImageKind::kMatching || found.check.kind == ImageKind::kTranslated) {
    return found;
  }
  for (const FolderFile& file : regular_files_of_current_folder()) {
    if (file.name == first || !has_image_length(file.length) ||
        std::find(not_images.begin(), not_images.end(), file.name) != not_images.end()) {
      continue;
    }
    const ImageCheck check = check_image(platform, file.name, image, number);
    if (check.kind == ImageKind::kMatching) return {file.name, check};
  }
  return found;
}

}  // namespace front_end
