#include "front_end/installer/image_check.h"

#include <algorithm>
#include <vector>

#include "common/checksums/crc32.h"

namespace front_end {

namespace {

constexpr std::size_t kBlock = 256 * 1024;

bool same_digest(const common::Sha1Digest& digest, const std::uint8_t (&stored)[20]) {
  return std::equal(digest.begin(), digest.end(), stored);
}

// Reads the candidate through, hashing its cartridge data (or, at another length, all of it),
// and the whole of it too when `whole` asks. Nullopt-like: `read` is false when it vanished.
struct Reading {
  bool read = false;
  std::uint32_t cartridge_crc32 = 0;
  Checksums whole;
};

Reading read_through(PlayerFolder& folder, const ImageCandidate& candidate, bool whole) {
  Reading reading;
  const std::unique_ptr<ImageReader> reader = open_image(folder, candidate);
  if (!reader) return reading;
  const std::int64_t skip = has_image_length(candidate.length) ? cartridge_offset(candidate.length)
                                                               : 0;
  common::Crc32 cartridge;
  common::Crc32 all;
  common::Sha1 all_sha1;
  std::vector<char> block(kBlock);
  std::int64_t at = 0;
  for (std::size_t got; (got = reader->read(block.data(), block.size())) > 0; at += got) {
    const std::int64_t past_header = std::max<std::int64_t>(skip - at, 0);
    if (past_header < static_cast<std::int64_t>(got)) {
      cartridge.update(block.data() + past_header, got - static_cast<std::size_t>(past_header));
    }
    if (whole) {
      all.update(block.data(), got);
      all_sha1.update(block.data(), got);
    }
  }
  reading.read = reader->intact();
  reading.cartridge_crc32 = cartridge.value();
  reading.whole = {all.value(), all_sha1.finish(), at};
  return reading;
}

// The candidates that a regular file of the folder offers.
std::vector<ImageCandidate> candidates_of(const FolderEntry& file) {
  return {ImageCandidate{file.name, "", file.length}};
}

// Looks at one candidate: the kind, and the CRC-32 of its cartridge data.
struct Look {
  bool read = false;
  ImageKind kind = ImageKind::kOther;
  std::uint32_t crc32 = 0;
};

Look look_at(PlayerFolder& folder, const ImageCandidate& candidate,
             const distribution::ImageKnowledge& image) {
  const bool may_be_translated =
      static_cast<std::uint64_t>(candidate.length) == image.translated_length;
  const Reading reading = read_through(folder, candidate, may_be_translated);
  Look look{reading.read, ImageKind::kOther, reading.cartridge_crc32};
  if (!reading.read) return look;
  if (has_image_length(candidate.length) && reading.cartridge_crc32 == image.cartridge_crc32) {
    look.kind = ImageKind::kMatching;
  } else if (may_be_translated && is_translated_image(reading.whole, image)) {
    look.kind = ImageKind::kTranslated;
  }
  return look;
}

}  // namespace

bool has_image_length(std::int64_t length) {
  return length == kHeaderedImageLength || length == kHeaderlessImageLength;
}

std::int64_t cartridge_offset(std::int64_t image_length) {
  return image_length == kHeaderedImageLength
             ? static_cast<std::int64_t>(distribution::kCopierHeaderLength)
             : 0;
}

bool is_known_cartridge(const Checksums& sums, const distribution::ImageKnowledge& image) {
  return sums.length == kHeaderlessImageLength && sums.crc32 == image.cartridge_crc32 &&
         same_digest(sums.sha1, image.cartridge_sha1);
}

bool is_translated_image(const Checksums& sums, const distribution::ImageKnowledge& image) {
  return static_cast<std::uint64_t>(sums.length) == image.translated_length &&
         sums.crc32 == image.translated_crc32 && same_digest(sums.sha1, image.translated_sha1);
}

ImageSearch find_image(PlayerFolder& folder, const std::string& first, bool first_was_given,
                       const distribution::ImageKnowledge& image, const SearchProgress& progress) {
  ImageSearch search;
  search.image = {first, "", 0};
  search.first_kind = folder.kind_of(first);
  std::vector<FolderEntry> files;
  if (!first_was_given && image.known) files = folder.regular_files();
  if (search.first_kind == NameKind::kRegularFile) {
    const std::vector<FolderEntry> listed = files.empty() ? folder.regular_files() : files;
    const auto entry = std::find_if(listed.begin(), listed.end(),
                                    [&](const FolderEntry& file) { return file.name == first; });
    if (entry != listed.end()) {
      for (const ImageCandidate& candidate : candidates_of(*entry)) {
        search.image = candidate;
        if (!image.known) {
          search.first_read = true;
          search.kind = candidate.length == kHeaderedImageLength ? ImageKind::kMatching
                                                                 : ImageKind::kOther;
          return search;
        }
        const Look look = look_at(folder, candidate, image);
        if (!search.first_read) {
          search.first_read = look.read;
          search.first_crc32 = look.crc32;
        }
        if (look.kind != ImageKind::kOther) {
          search.kind = look.kind;
          return search;
        }
      }
    }
  }
  const ImageCandidate tried = search.image;
  for (const FolderEntry& file : files) {
    if (file.name == first || !has_image_length(file.length)) continue;
    for (const ImageCandidate& candidate : candidates_of(file)) {
      if (progress) progress();
      const Look look = look_at(folder, candidate, image);
      if (look.kind == ImageKind::kMatching) {
        search.kind = look.kind;
        search.image = candidate;
        return search;
      }
    }
  }
  search.image = tried;
  return search;
}

}  // namespace front_end
