#include "common/zip/zip_directory.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "common/zip/zip_format.h"

namespace common {

namespace {

using namespace zip_format;

struct EndRecord {
  std::uint64_t offset = 0;
  std::uint64_t entries = 0;
  std::uint64_t directory_offset = 0;
  std::uint64_t directory_size = 0;
};

// The sizes and offset of a directory entry, with ZIP64 markers replaced.
struct Placement {
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint64_t local_header_offset = 0;
  bool zip64 = false;
};

// Where a member's local header and bytes lie at least, and which kept member it is.
struct Footprint {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::size_t member = 0;
};
constexpr std::size_t kNotKept = std::numeric_limits<std::size_t>::max();

// The directory comes in reads of this size: an archive of many members costs a few large reads,
// not two small ones a member.
constexpr std::size_t kDirectoryWindow = 64 * 1024;

// Deflate writes at most 258 bytes for every two bits it reads: a member whose compressed bytes
// are fewer than its declared size over this cannot give that many.
constexpr std::uint64_t kDeflateLargestRatio = 1032;

// The central directory read in order through a window of its bytes.
class DirectoryBytes {
 public:
  DirectoryBytes(ByteSource& source, std::uint64_t end) : source_(source), end_(end) {}

  // The `count` bytes at `offset` (within the directory), valid until the next call; nullptr
  // when the source cannot give them.
  const std::uint8_t* at(std::uint64_t offset, std::size_t count) {
    if (offset < start_ || offset + count > start_ + length_) {
      const std::size_t wanted = static_cast<std::size_t>(
          std::min<std::uint64_t>(std::max(count, kDirectoryWindow), end_ - offset));
      if (window_.size() < wanted) window_.resize(wanted);
      if (!source_.read_at(offset, window_.data(), wanted)) {
        length_ = 0;
        return nullptr;
      }
      start_ = offset;
      length_ = wanted;
    }
    return window_.data() + (offset - start_);
  }

 private:
  ByteSource& source_;
  std::uint64_t end_;
  std::vector<std::uint8_t> window_;
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
};

// The last end record signature whose comment reaches exactly to the end of the source.
std::optional<std::size_t> end_record_in(const std::vector<std::uint8_t>& tail) {
  for (std::size_t at = tail.size() - end_record::kSize + 1; at-- > 0;) {
    const std::uint8_t* record = tail.data() + at;
    if (u32(record) == end_record::kSignature &&
        at + end_record::kSize + u16(record + end_record::kCommentLength) == tail.size()) {
      return at;
    }
  }
  return std::nullopt;
}

ZipFault read_end_record(ByteSource& source, EndRecord& end) {
  const std::uint64_t size = source.size();
  if (size < end_record::kSize) return ZipFault::kDamaged;
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(
      std::min<std::uint64_t>(size, end_record::kSize + end_record::kMaxComment)));
  const std::uint64_t tail_start = size - tail.size();
  if (!source.read_at(tail_start, tail.data(), tail.size())) return ZipFault::kReadFailed;
  const std::optional<std::size_t> at = end_record_in(tail);
  if (!at) return ZipFault::kDamaged;
  const std::uint8_t* record = tail.data() + *at;
  end.offset = tail_start + *at;
  end.entries = u16(record + end_record::kEntries);
  end.directory_offset = u32(record + end_record::kDirectoryOffset);
  end.directory_size = u32(record + end_record::kDirectorySize);
  if (end.directory_offset == kZip64Marker || end.directory_size == kZip64Marker) {
    return ZipFault::kZip64;
  }
  if (end.directory_offset + end.directory_size != end.offset) {
    // The ZIP64 end record and its locator stand between the directory and this record.
    std::uint8_t signature[4];
    if (end.offset >= zip64_locator::kSize &&
        source.read_at(end.offset - zip64_locator::kSize, signature, sizeof signature) &&
        u32(signature) == zip64_locator::kSignature) {
      return ZipFault::kZip64;
    }
    return ZipFault::kDamaged;
  }
  if (u16(record + end_record::kDisk) != 0 || u16(record + end_record::kDirectoryDisk) != 0 ||
      u16(record + end_record::kEntriesHere) != end.entries ||
      end.entries * central_header::kSize > end.directory_size) {
    return ZipFault::kDamaged;
  }
  return ZipFault::kNone;
}

// Takes the values that stand behind ZIP64 markers from the ZIP64 extra field.
bool read_zip64_extra(const std::uint8_t* extra, std::size_t extra_length,
                      const std::uint8_t* header, Placement& placement) {
  for (std::size_t at = 0; at + 4 <= extra_length;) {
    const std::uint16_t id = u16(&extra[at]);
    const std::size_t length = u16(&extra[at + 2]);
    if (length > extra_length - at - 4) return false;
    if (id == kZip64ExtraId) {
      const std::uint8_t* field = &extra[at + 4];
      std::size_t left = length;
      for (auto [offset, value] :
           {std::pair{central_header::kUncompressedSize, &placement.uncompressed_size},
            std::pair{central_header::kCompressedSize, &placement.compressed_size},
            std::pair{central_header::kLocalHeaderOffset, &placement.local_header_offset}}) {
        if (u32(header + offset) != kZip64Marker) continue;
        if (left < 8) return false;
        *value = u64(field);
        field += 8;
        left -= 8;
      }
      return true;
    }
    at += 4 + length;
  }
  return false;
}

ZipFault member_fault(const ZipEntry& entry, bool zip64) {
  if ((entry.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) return ZipFault::kEncrypted;
  if (zip64) return ZipFault::kZip64;
  if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
    return ZipFault::kUnsupportedMethod;
  }
  if (entry.method == kMethodStored && entry.compressed_size != entry.uncompressed_size) {
    return ZipFault::kSizeMismatch;
  }
  if (entry.method == kMethodDeflated &&
      entry.uncompressed_size / kDeflateLargestRatio > entry.compressed_size) {
    return ZipFault::kSizeMismatch;
  }
  return ZipFault::kNone;
}

// Reads every directory entry, keeping those of interest and where each member lies.
ZipFault read_entries(ByteSource& source, const EndRecord& end, const MemberFilter& of_interest,
                      std::vector<ZipEntry>& members, std::vector<Footprint>& footprints) {
  std::uint64_t at = end.directory_offset;
  const std::uint64_t directory_end = end.directory_offset + end.directory_size;
  DirectoryBytes bytes(source, directory_end);
  for (std::uint64_t index = 0; index < end.entries; ++index) {
    if (directory_end - at < central_header::kSize) return ZipFault::kDamaged;
    const std::uint8_t* header = bytes.at(at, central_header::kSize);
    if (header == nullptr) return ZipFault::kReadFailed;
    const std::size_t name_length = u16(header + central_header::kNameLength);
    const std::size_t extra_length = u16(header + central_header::kExtraLength);
    const std::uint64_t record_size = central_header::kSize + name_length + extra_length +
                                      u16(header + central_header::kCommentLength);
    if (u32(header) != central_header::kSignature || directory_end - at < record_size ||
        u16(header + central_header::kDiskStart) != 0) {
      return ZipFault::kDamaged;
    }
    // The record's header, name and extra field, in one piece of the window.
    const std::uint8_t* record = bytes.at(at, central_header::kSize + name_length + extra_length);
    if (record == nullptr) return ZipFault::kReadFailed;
    header = record;
    const std::uint8_t* name = record + central_header::kSize;
    Placement placement{u32(header + central_header::kCompressedSize),
                        u32(header + central_header::kUncompressedSize),
                        u32(header + central_header::kLocalHeaderOffset), false};
    placement.zip64 = placement.compressed_size == kZip64Marker ||
                      placement.uncompressed_size == kZip64Marker ||
                      placement.local_header_offset == kZip64Marker;
    if (placement.zip64 && !read_zip64_extra(name + name_length, extra_length, header, placement)) {
      return ZipFault::kDamaged;
    }
    // The local header, the name and the compressed bytes lie before the directory.
    if (placement.local_header_offset > end.directory_offset ||
        placement.compressed_size > end.directory_offset ||
        local_header::kSize + name_length + placement.compressed_size >
            end.directory_offset - placement.local_header_offset) {
      return ZipFault::kDamaged;
    }
    Footprint footprint{placement.local_header_offset,
                        placement.local_header_offset + local_header::kSize + name_length +
                            placement.compressed_size,
                        kNotKept};
    if (of_interest(placement.uncompressed_size)) {
      ZipEntry entry;
      entry.name.assign(reinterpret_cast<const char*>(name), name_length);
      entry.flags = u16(header + central_header::kFlags);
      entry.name_is_utf8 = (entry.flags & kFlagUtf8Name) != 0;
      entry.method = u16(header + central_header::kMethod);
      entry.crc32 = u32(header + central_header::kCrc32);
      entry.compressed_size = placement.compressed_size;
      entry.uncompressed_size = placement.uncompressed_size;
      entry.local_header_offset = placement.local_header_offset;
      entry.fault = member_fault(entry, placement.zip64);
      footprint.member = members.size();
      members.push_back(std::move(entry));
    }
    footprints.push_back(footprint);
    at += record_size;
  }
  return at == directory_end ? ZipFault::kNone : ZipFault::kDamaged;
}

// No two members share bytes; each kept member learns where the next record begins.
ZipFault place_members(std::vector<Footprint>& footprints, std::uint64_t directory_offset,
                       std::vector<ZipEntry>& members) {
  std::sort(footprints.begin(), footprints.end(),
            [](const Footprint& a, const Footprint& b) { return a.start < b.start; });
  for (std::size_t i = 0; i < footprints.size(); ++i) {
    const std::uint64_t next =
        i + 1 < footprints.size() ? footprints[i + 1].start : directory_offset;
    if (footprints[i].end > next) return ZipFault::kDamaged;
    if (footprints[i].member != kNotKept) members[footprints[i].member].data_limit = next;
  }
  return ZipFault::kNone;
}

}  // namespace

ZipDirectory read_zip_directory(ByteSource& source, const MemberFilter& of_interest) {
  ZipDirectory directory;
  EndRecord end;
  std::vector<Footprint> footprints;
  directory.fault = read_end_record(source, end);
  if (directory.fault == ZipFault::kNone) {
    footprints.reserve(static_cast<std::size_t>(end.entries));
    directory.fault = read_entries(source, end, of_interest, directory.members, footprints);
  }
  if (directory.fault == ZipFault::kNone) {
    directory.fault = place_members(footprints, end.directory_offset, directory.members);
  }
  if (directory.fault != ZipFault::kNone) directory.members.clear();
  return directory;
}

}  // namespace common
