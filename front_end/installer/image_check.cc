#include "front_end/installer/image_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/checksums/crc32.h"
#include "common/image/image_form.h"

namespace front_end {

namespace {

// What the program knows of images: the cartridge and its translation, and the release line's
// combinations and earlier versions.
struct Known {
  const common::ImageKnowledge& image;
  const common::ReleaseLine& line;

  // True when an image of `length` bytes may be this version's translation, with add-ons or not.
  bool may_be_translated(std::int64_t length) const {
    if (static_cast<std::uint64_t>(length) == image.translated_length) return true;
    return std::any_of(line.combinations.begin(), line.combinations.end(),
                       [length](const common::Checksums& sums) { return sums.length == length; });
  }
  // True when an image of `length` bytes may be an earlier version's translation without header.
  bool may_be_earlier(std::int64_t length) const {
    return std::any_of(
        line.earlier.begin(), line.earlier.end(),
        [length](const common::EarlierVersion& earlier) { return earlier.data.length == length; });
  }
  // True when an image of `length` bytes may be one with its copier header.
  bool may_be_headered_earlier(std::int64_t length) const {
    return may_be_earlier(length - static_cast<std::int64_t>(common::kCopierHeaderLength));
  }
  // True when the folder's search reads a file of `length` bytes.
  bool searched_length(std::int64_t length) const {
    return common::has_image_length(length) || may_be_earlier(length) ||
           may_be_headered_earlier(length);
  }
};

// One look at a candidate: read through, its cartridge data hashed with CRC-32 (at another
// length, all of it), and, as its length allows, the whole of it with SHA-1 too when it may be
// the translated image, and its bytes after a copier header or all of them when it may be an
// earlier version's translation.
struct Look {
  bool read = false;  // the candidate was there and came whole
  common::ZipFault fault = common::ZipFault::kNone;
  ImageKind kind = ImageKind::kOther;
  std::uint32_t crc32 = 0;
  std::size_t earlier = 0;  // for kEarlier
};

Look look_at(SearchedFile& file, const ImageCandidate& candidate, const Known& known,
             common::Inflater& inflater) {
  Look look;
  const std::unique_ptr<ImageReader> reader = file.open(candidate, inflater);
  if (!reader) return look;
  // A member whose directory entry shows its fault costs nothing more.
  look.fault = reader->fault();
  if (look.fault != common::ZipFault::kNone) return look;
  const bool may_be_translated = known.may_be_translated(candidate.length);
  const bool hash_all = may_be_translated || known.may_be_earlier(candidate.length);
  const bool hash_after_header = known.may_be_headered_earlier(candidate.length);
  const std::int64_t skip = common::cartridge_offset(candidate.length);
  const auto header = static_cast<std::int64_t>(common::kCopierHeaderLength);
  common::Crc32 cartridge;
  common::Crc32 all;
  common::Crc32 after_header;
  common::Sha1 all_sha1;
  std::int64_t block_at = 0;
  const std::int64_t at = read_in_blocks(*reader, skip, [&](const ImageBlock& block) {
    cartridge.update(block.bytes + block.cartridge_from, block.count - block.cartridge_from);
    if (hash_all) all.update(block.bytes, block.count);
    if (may_be_translated) all_sha1.update(block.bytes, block.count);
    if (hash_after_header) {
      const auto from = static_cast<std::size_t>(
          std::clamp<std::int64_t>(header - block_at, 0, static_cast<std::int64_t>(block.count)));
      after_header.update(block.bytes + from, block.count - from);
    }
    block_at += static_cast<std::int64_t>(block.count);
  });
  look.read = reader->intact();
  look.fault = reader->fault();
  look.crc32 = cartridge.value();
  if (!look.read) return look;
  if (common::has_image_length(candidate.length) && look.crc32 == known.image.cartridge_crc32) {
    look.kind = ImageKind::kMatching;
    return look;
  }
  if (may_be_translated) {
    const common::Checksums sums{all.value(), all_sha1.finish(), at};
    const bool combination = std::any_of(
        known.line.combinations.begin(), known.line.combinations.end(),
        [&sums](const common::Checksums& c) { return common::same_checksums(c, sums); });
    if (combination || common::is_translated_image(sums, known.image)) {
      look.kind = ImageKind::kTranslated;
      return look;
    }
  }
  for (std::size_t i = 0; i < known.line.earlier.size(); ++i) {
    const common::Checksums& data = known.line.earlier[i].data;
    const bool headerless = hash_all && at == data.length && all.value() == data.crc32;
    const bool headered =
        hash_after_header && at == data.length + header && after_header.value() == data.crc32;
    if (headerless || headered) {
      look.kind = ImageKind::kEarlier;
      look.earlier = i;
      return look;
    }
  }
  return look;
}

// The folder's entry of a name, if it is a regular file: its length as the open file gives it,
// without listing the whole folder.
std::optional<FolderEntry> entry_of(PlayerFolder& folder, const std::string& name) {
  const std::unique_ptr<RandomAccessFile> file = folder.open_for_reading(name);
  if (!file) return std::nullopt;
  return FolderEntry{name, file->size()};
}

// Keeps the first fault that a zip archive gave, with the name it concerns.
void note_fault(ImageSearch& search, common::ZipFault fault, const std::string& name) {
  if (fault == common::ZipFault::kNone || search.fault != common::ZipFault::kNone) return;
  search.fault = fault;
  search.fault_name = name;
}

}  // namespace

ImageSearch find_image(PlayerFolder& folder, const std::string& first, bool first_was_given,
                       const common::ImageKnowledge& image, const common::ReleaseLine& line,
                       common::Inflater& inflater, const SearchProgress& progress,
                       bool reads_other_lengths) {
  const Known known{image, line};
  ImageSearch search;
  // An earlier version's translation met on the way: taken only when no image of the cartridge
  // is found.
  std::optional<ImageSearch> earlier;
  const auto note_earlier = [&earlier, &search](const ImageCandidate& candidate,
                                                std::size_t which) {
    if (earlier) return;
    earlier = search;
    earlier->kind = ImageKind::kEarlier;
    earlier->image = candidate;
    earlier->earlier = which;
  };
  search.image = {first, false, "", 0, 0};
  search.first_kind = folder.kind_of(first);
  if (search.first_kind == NameKind::kRegularFile) {
    if (const std::optional<FolderEntry> entry = entry_of(folder, first)) {
      SearchedFile file(folder, *entry);
      const std::vector<ImageCandidate>& candidates = file.candidates();
      note_fault(search, file.fault(), screen_name(search.image));
      search.first_read = file.fault() == common::ZipFault::kNone;
      search.first_holds_no_image = search.first_read && candidates.empty();
      for (const ImageCandidate& candidate : candidates) {
        if (!image.known) {
          // Only the length is known: the first candidate decides.
          search.image = candidate;
          search.kind = common::has_headered_length(candidate.length) ? ImageKind::kMatching
                                                                      : ImageKind::kOther;
          return search;
        }
        // An archive of many members is a search of its own, as long as the folder's.
        if (&candidate != &candidates.front() && progress) progress();
        const bool other_length =
            !known.searched_length(candidate.length) && !known.may_be_translated(candidate.length);
        if (other_length && !reads_other_lengths) {
          search.first_refused_by_length = true;
          continue;
        }
        const Look look = look_at(file, candidate, known, inflater);
        note_fault(search, look.fault, screen_name(candidate));
        if (&candidate == &candidates.front()) {
          search.first_read = look.read;
          search.first_crc32 = look.crc32;
        }
        if (look.kind == ImageKind::kEarlier) {
          note_earlier(candidate, look.earlier);
        } else if (look.kind != ImageKind::kOther) {
          search.kind = look.kind;
          search.image = candidate;
          return search;
        }
      }
    }
  }
  if (first_was_given || !image.known) return earlier.value_or(search);
  for (const FolderEntry& file : folder.regular_files()) {
    if (file.name == first || (!known.searched_length(file.length) && !is_zip_name(file.name))) {
      continue;
    }
    if (progress) progress();
    SearchedFile searched(folder, file);
    // An archive that cannot be read at all is named, as when it is given, if no image is found.
    note_fault(search, searched.fault(), screen_name({file.name, false, "", 0, file.length}));
    for (const ImageCandidate& candidate : searched.candidates()) {
      if (&candidate != &searched.candidates().front() && progress) progress();
      const Look look = look_at(searched, candidate, known, inflater);
      // A damaged archive met on the way says nothing unless one of its members was an image.
      note_fault(search, look.fault, screen_name(candidate));
      if (look.kind == ImageKind::kMatching) {
        search.kind = look.kind;
        search.image = candidate;
        return search;
      }
      if (look.kind == ImageKind::kEarlier) note_earlier(candidate, look.earlier);
    }
  }
  return earlier.value_or(search);
}

}  // namespace front_end
