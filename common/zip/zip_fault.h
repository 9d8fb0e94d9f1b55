// Why an archive, or one of its members, cannot give an image.
#pragma once

#include <string_view>

namespace common {

/// What went wrong while reading a zip archive. Archive-level faults come from
/// read_zip_directory and stop the whole archive; member-level faults belong to
/// one member (ZipEntry::fault, MemberReader::fault) and leave the others usable.
enum class ZipFault {
  /// Nothing: the directory was read, or the member was read whole and checked.
  kNone,
  /// Archive or member: the source failed to read bytes inside its size (an I/O
  /// error, or a file that shrank while it was read).
  kReadFailed,
  /// Archive: no end record, or a directory that does not fit the file (out of
  /// bounds, overlapping members, absurd counts or lengths, split archives).
  /// Member: its local header is missing or disagrees with its directory entry.
  kDamaged,
  /// Archive: the ZIP64 extension (end record locator, 0xFFFFFFFF offsets).
  /// Member: sizes or offset in ZIP64 form, in its directory entry or local header.
  kZip64,
  /// Member: encrypted (traditional, AES or strong encryption).
  kEncrypted,
  /// Member: compressed by a method other than stored (0) or deflate (8).
  kUnsupportedMethod,
  /// Member: its compressed bytes are not a valid deflate stream, end before it
  /// does, or go on after it.
  kCorruptData,
  /// Member: its bytes are fewer or more than its directory entry declares.
  kSizeMismatch,
  /// Member: the CRC-32 of its bytes is not the one its directory entry declares.
  kCrcMismatch,
  /// Member: the inflater could not start (no memory, or no decompressor).
  kInflaterFailed,
};

/// The fault's name in English, for logs and test messages.
std::string_view name_of(ZipFault fault);

}  // namespace common
