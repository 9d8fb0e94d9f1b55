#include "front_end/installer/image_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/checksums/crc32.h"
#include "common/image/image_form.h"

namespace front_end {

namespace {

// One look at a candidate: read through, its cartridge data hashed with CRC-32 (at another
// length, all of it), and the whole of it with SHA-1 too when it may be the translated image.
struct Look {
  bool read = false;  // the candidate was there and came whole
  common::ZipFault fault = common::ZipFault::kNone;
  ImageKind kind = ImageKind::kOther;
  std::uint32_t crc32 = 0;
};

Look look_at(SearchedFile& file, const ImageCandidate& candidate,
             const common::ImageKnowledge& image, common::Inflater& inflater) {
  Look look;
  const std::unique_ptr<ImageReader> reader = file.open(candidate, inflater);
  if (!reader) return look;
  // A member whose directory entry shows its fault costs nothing more.
  look.fault = reader->fault();
  if (look.fault != common::ZipFault::kNone) return look;
  const bool may_be_translated =
      static_cast<std::uint64_t>(candidate.length) == image.translated_length;
  const std::int64_t skip = common::cartridge_offset(candidate.length);
  common::Crc32 cartridge;
  common::Crc32 all;
  common::Sha1 all_sha1;
  const std::int64_t at = read_in_blocks(*reader, skip, [&](const ImageBlock& block) {
    cartridge.update(block.bytes + block.cartridge_from, block.count - block.cartridge_from);
    if (may_be_translated) {
      all.update(block.bytes, block.count);
      all_sha1.update(block.bytes, block.count);
    }
  });
  look.read = reader->intact();
  look.fault = reader->fault();
  look.crc32 = cartridge.value();
  if (!look.read) return look;
  if (common::has_image_length(candidate.length) && look.crc32 == image.cartridge_crc32) {
    look.kind = ImageKind::kMatching;
  } else if (may_be_translated &&
             common::is_translated_image({all.value(), all_sha1.finish(), at}, image)) {
    look.kind = ImageKind::kTranslated;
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
                       const common::ImageKnowledge& image, common::Inflater& inflater,
                       const SearchProgress& progress, bool reads_other_lengths) {
  ImageSearch search;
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
            !common::has_image_length(candidate.length) &&
            static_cast<std::uint64_t>(candidate.length) != image.translated_length;
        if (other_length && !reads_other_lengths) {
          search.first_refused_by_length = true;
          continue;
        }
        const Look look = look_at(file, candidate, image, inflater);
        note_fault(search, look.fault, screen_name(candidate));
        if (&candidate == &candidates.front()) {
          search.first_read = look.read;
          search.first_crc32 = look.crc32;
        }
        if (look.kind != ImageKind::kOther) {
          search.kind = look.kind;
          search.image = candidate;
          return search;
        }
      }
    }
  }
  if (first_was_given || !image.known) return search;
  for (const FolderEntry& file : folder.regular_files()) {
    if (file.name == first || (!common::has_image_length(file.length) && !is_zip_name(file.name))) {
      continue;
    }
    if (progress) progress();
    SearchedFile searched(folder, file);
    // An archive that cannot be read at all is named, as when it is given, if no image is found.
    note_fault(search, searched.fault(), screen_name({file.name, false, "", 0, file.length}));
    for (const ImageCandidate& candidate : searched.candidates()) {
      if (&candidate != &searched.candidates().front() && progress) progress();
      const Look look = look_at(searched, candidate, image, inflater);
      // A damaged archive met on the way says nothing unless one of its members was an image.
      note_fault(search, look.fault, screen_name(candidate));
      if (look.kind == ImageKind::kMatching) {
        search.kind = look.kind;
        search.image = candidate;
        return search;
      }
    }
  }
  return search;
}

}  // namespace front_end
