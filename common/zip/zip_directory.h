// Reading a zip archive's central directory: which members it holds, where,
// and whether each can be read, every offset and length checked against the source.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/zip/byte_source.h"
#include "common/zip/zip_fault.h"

namespace common {

/// A member of interest, as the central directory declares it.
struct ZipEntry {
  /// The name as stored: bytes to show (CP437, or UTF-8 when name_is_utf8), never a path to use.
  std::string name;
  /// Flag bit 11: the name is UTF-8.
  bool name_is_utf8 = false;
  /// The general purpose flags of the directory entry.
  std::uint16_t flags = 0;
  /// The compression method (0 stored, 8 deflate).
  std::uint16_t method = 0;
  /// The CRC-32 that the member's bytes must have.
  std::uint32_t crc32 = 0;
  /// The length of the member's bytes in the archive.
  std::uint64_t compressed_size = 0;
  /// The length of the member's bytes once inflated: exactly that many are read.
  std::uint64_t uncompressed_size = 0;
  /// Where the member's local header starts.
  std::uint64_t local_header_offset = 0;
  /// Where the next member or the directory starts: the member's header and bytes end before.
  std::uint64_t data_limit = 0;
  /// A fault its directory entry already shows (encrypted, method, ZIP64, sizes), or kNone.
  ZipFault fault = ZipFault::kNone;
};

/// The members of interest of an archive, or why the archive cannot be read.
struct ZipDirectory {
  /// kNone, or an archive-level fault (then `members` is empty).
  ZipFault fault = ZipFault::kNone;
  /// The members whose declared uncompressed size the filter took, in directory order.
  std::vector<ZipEntry> members;
};

/// Tells, from a member's declared uncompressed size, whether the caller wants it.
using MemberFilter = std::function<bool(std::uint64_t uncompressed_size)>;

/// Reads the central directory of the archive in `source`. Every entry is checked
/// for bounds and overlaps; only those that `of_interest` takes are kept, so that
/// other members (a readme, a folder) never fault the archive unless it is damaged.
/// Memory is bounded by the entry count (at most 65,535) and the kept names.
ZipDirectory read_zip_directory(ByteSource& source, const MemberFilter& of_interest);

}  // namespace common
