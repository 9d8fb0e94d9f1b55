// The record in the front end's data that tells it where its pieces lie in the
// distribution file and, when the build was given the group's image, which image
// the patch fits and what it must give. The assembler finds the record by its
// marker and fills it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace distribution {

/// Marks the record; it stands exactly once in the front end's program file.
inline constexpr char kLayoutMarker[16] = {'Z', 'O', 'Z', 'E', 'Z', '-', 'L', 'A',
                                           'Y', 'O', 'U', 'T', '-', 'v', '2', '\0'};

/// Index of each number in the record.
enum LayoutValue : int {
  kCounterStart = 0,  ///< starting value of the copy loop's counter: 0
  kToolBase = 1,      ///< the tool piece's offset from 0 = the front end's length
  kToolLength = 2,    ///< the tool piece's length
  kStep = 3,          ///< step of the counter and of both positions: 1
  kPatchBase = 4,     ///< the patch piece's offset from 0 = tool base + tool length
  kPatchLength = 5,   ///< the patch piece's length
  kLayoutValueCount = 6
};

/// Length of a copier header, ahead of the cartridge data in a headered image.
inline constexpr std::size_t kCopierHeaderLength = 512;
/// Length of the image the patch fits, without a copier header: the cartridge data alone.
inline constexpr std::size_t kHeaderlessImageLength = 2'097'152;
/// Length of that image with its copier header.
inline constexpr std::size_t kHeaderedImageLength = kCopierHeaderLength + kHeaderlessImageLength;

/// What the build knows of the image that the patch fits. All zero when it was given none:
/// the installer then tests the image's length only.
struct ImageKnowledge {
  std::uint64_t translated_length;  ///< length of the translated image
  std::uint32_t cartridge_crc32;    ///< CRC-32 of the cartridge data (the image without header)
  std::uint32_t translated_crc32;   ///< CRC-32 of the whole translated image
  std::uint8_t known;               ///< 1 when the fields below hold the group's image
  std::uint8_t reserved[7];
  std::uint8_t cartridge_sha1[20];           ///< SHA-1 of the cartridge data
  std::uint8_t translated_sha1[20];          ///< SHA-1 of the whole translated image
  std::uint8_t header[kCopierHeaderLength];  ///< the group's image's copier header
};
static_assert(sizeof(ImageKnowledge) == 8 + 4 + 4 + 8 + 20 + 20 + 512);

/// The record as it stands in the program file: the marker, six 8-byte
/// floating-point numbers, then what is known of the image (x86-64 byte order).
struct LayoutRecord {
  char marker[16];
  double values[kLayoutValueCount];
  ImageKnowledge image;
};
static_assert(sizeof(LayoutRecord) == 16 + 6 * 8 + sizeof(ImageKnowledge));
static_assert(offsetof(LayoutRecord, image) == 64);

/// The record with the given lengths, laid one piece behind the other; no image known.
inline LayoutRecord make_layout(double front_end_length, double tool_length, double patch_length) {
  LayoutRecord record{};
  std::memcpy(record.marker, kLayoutMarker, sizeof record.marker);
  record.values[kCounterStart] = 0;
  record.values[kToolBase] = front_end_length;
  record.values[kToolLength] = tool_length;
  record.values[kStep] = 1;
  record.values[kPatchBase] = front_end_length + tool_length;
  record.values[kPatchLength] = patch_length;
  return record;
}

}  // namespace distribution
