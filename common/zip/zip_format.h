// The zip records that the reader uses: signatures, fixed sizes, field offsets
// and flags, as the published format describes them. Every number is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common::zip_format {

/// A 16-bit little-endian field at `p`.
inline std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
/// A 32-bit little-endian field at `p`.
inline std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(u16(p)) | static_cast<std::uint32_t>(u16(p + 2)) << 16;
}
/// A 64-bit little-endian field at `p`.
inline std::uint64_t u64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(u32(p)) | static_cast<std::uint64_t>(u32(p + 4)) << 32;
}

/// The end of central directory record, at most a comment's length from the file's end.
namespace end_record {
/// Its signature, "PK\5\6".
constexpr std::uint32_t kSignature = 0x06054B50;
/// Its length without the comment.
constexpr std::size_t kSize = 22;
/// The longest comment that may follow it.
constexpr std::size_t kMaxComment = 0xFFFF;
/// The number of this disk.
constexpr std::size_t kDisk = 4;
/// The disk where the central directory starts.
constexpr std::size_t kDirectoryDisk = 6;
/// The directory's entries on this disk.
constexpr std::size_t kEntriesHere = 8;
/// The directory's entries in all.
constexpr std::size_t kEntries = 10;
/// The directory's length in bytes.
constexpr std::size_t kDirectorySize = 12;
/// The directory's offset from the start of the file.
constexpr std::size_t kDirectoryOffset = 16;
/// The length of the comment that follows.
constexpr std::size_t kCommentLength = 20;
}  // namespace end_record

/// The ZIP64 end of central directory locator, just before the end record when present.
namespace zip64_locator {
/// Its signature, "PK\6\7".
constexpr std::uint32_t kSignature = 0x07064B50;
/// Its length.
constexpr std::size_t kSize = 20;
}  // namespace zip64_locator

/// A central directory entry: one per member.
namespace central_header {
/// Its signature, "PK\1\2".
constexpr std::uint32_t kSignature = 0x02014B50;
/// Its length without the name, extra field and comment.
constexpr std::size_t kSize = 46;
/// The general purpose flags.
constexpr std::size_t kFlags = 8;
/// The compression method.
constexpr std::size_t kMethod = 10;
/// The CRC-32 of the uncompressed bytes.
constexpr std::size_t kCrc32 = 16;
/// The compressed length.
constexpr std::size_t kCompressedSize = 20;
/// The uncompressed length.
constexpr std::size_t kUncompressedSize = 24;
/// The length of the name that follows.
constexpr std::size_t kNameLength = 28;
/// The length of the extra field after the name.
constexpr std::size_t kExtraLength = 30;
/// The length of the comment after the extra field.
constexpr std::size_t kCommentLength = 32;
/// The disk where the member starts.
constexpr std::size_t kDiskStart = 34;
/// The offset of the member's local header.
constexpr std::size_t kLocalHeaderOffset = 42;
}  // namespace central_header

/// A local file header, just before a member's compressed bytes.
namespace local_header {
/// Its signature, "PK\3\4".
constexpr std::uint32_t kSignature = 0x04034B50;
/// Its length without the name and extra field.
constexpr std::size_t kSize = 30;
/// The general purpose flags.
constexpr std::size_t kFlags = 6;
/// The compression method.
constexpr std::size_t kMethod = 8;
/// The CRC-32, unless a data descriptor follows the bytes.
constexpr std::size_t kCrc32 = 14;
/// The compressed length, unless a data descriptor follows the bytes.
constexpr std::size_t kCompressedSize = 18;
/// The uncompressed length, unless a data descriptor follows the bytes.
constexpr std::size_t kUncompressedSize = 22;
/// The length of the name that follows.
constexpr std::size_t kNameLength = 26;
/// The length of the extra field after the name.
constexpr std::size_t kExtraLength = 28;
}  // namespace local_header

/// General purpose flag: the member is encrypted.
constexpr std::uint16_t kFlagEncrypted = 1 << 0;
/// General purpose flag: CRC-32 and sizes follow the bytes in a data descriptor.
constexpr std::uint16_t kFlagDataDescriptor = 1 << 3;
/// General purpose flag: strong encryption.
constexpr std::uint16_t kFlagStrongEncryption = 1 << 6;
/// General purpose flag: the name is UTF-8.
constexpr std::uint16_t kFlagUtf8Name = 1 << 11;

/// Compression method: the bytes as they are.
constexpr std::uint16_t kMethodStored = 0;
/// Compression method: raw deflate.
constexpr std::uint16_t kMethodDeflated = 8;

/// A 32-bit size or offset that stands for a value in the ZIP64 extra field.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
/// The header id of the ZIP64 extended information extra field.
constexpr std::uint16_t kZip64ExtraId = 0x0001;

}  // namespace common::zip_format
