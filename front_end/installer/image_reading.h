// Where an image may be read from: a file of the player's folder, or a member
// of a zip archive in it, inflated as it is read. Either is read in order, in
// blocks, so that memory stays small whatever the file; a member is never
// extracted under a name of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/zip/inflater.h"
#include "common/zip/zip_fault.h"
#include "front_end/core/player_folder.h"

namespace front_end {

/// A place that may hold the image.
struct ImageCandidate {
  std::string file;              ///< the file of the folder, as the system spells its name
  bool in_archive = false;       ///< a member of the zip archive `file`, not the file itself
  std::string member;            ///< then: the member's name in the archive, in CP437
  std::size_t member_index = 0;  ///< then: which of the archive's members of an image's length
  std::int64_t length = 0;       ///< how many bytes the image has there
};

/// The candidate's name on the screen (CP437): "file", or "archive.zip:member".
std::string screen_name(const ImageCandidate& candidate);

/// True when the file's name says it is a zip archive.
bool is_zip_name(const std::string& name);

/// Reads a candidate's bytes from the first to the last.
class ImageReader {
 public:
  /// Closes what it read from.
  virtual ~ImageReader() = default;

  /// Fills up to `count` bytes; 0 once every byte has come, or on a fault. Throws
  /// PlatformFailure when a read of the folder's file fails.
  virtual std::size_t read(char* out, std::size_t count) = 0;

  /// Once read to the end: true when the bytes that came are the candidate's, whole (for an
  /// archive's member: its length and CRC-32 as its directory says).
  virtual bool intact() = 0;

  /// Why an archive's member could not be read whole, or cannot be read at all (known before the
  /// first read when its directory entry shows it); kNone for a file of the folder.
  virtual common::ZipFault fault() const { return common::ZipFault::kNone; }
};

/// A zip archive of the folder, open, its directory read (image_reading.cc).
struct OpenArchive;

/// A regular file of the folder as the search goes through it. A zip archive is opened and its
/// central directory read once, however many members it has; each of its candidates is then read
/// from there.
class SearchedFile {
 public:
  /// Lists what `file` offers: the file itself, or, for a zip archive, its members of an image's
  /// length (none when it is no longer there).
  SearchedFile(PlayerFolder& folder, const FolderEntry& file);

  /// The candidates: the file, or the archive's members in their order.
  const std::vector<ImageCandidate>& candidates() const { return candidates_; }

  /// What stops the archive from offering any (damaged, ZIP64), or kNone. A member whose entry
  /// shows a fault is offered all the same and fails when it is read.
  common::ZipFault fault() const { return fault_; }

  /// Opens one of its candidates for reading, inflating through `inflater` when it is an
  /// archive's member; nullptr when the file is no longer there as a regular file.
  std::unique_ptr<ImageReader> open(const ImageCandidate& candidate, common::Inflater& inflater);

 private:
  PlayerFolder& folder_;
  std::shared_ptr<OpenArchive> archive_;
  std::vector<ImageCandidate> candidates_;
  common::ZipFault fault_ = common::ZipFault::kNone;
};

/// A block of an image as read_in_blocks hands it over.
struct ImageBlock {
  const char* bytes;           ///< the block
  std::size_t count;           ///< how many bytes it has
  std::size_t cartridge_from;  ///< where in it the cartridge data begins (past a header)
};

/// Reads `reader` through in blocks of a fixed buffer, handing each to `each`, the first `skip`
/// bytes of the image (its copier header) marked as coming before the cartridge data; returns how
/// many bytes came.
std::int64_t read_in_blocks(ImageReader& reader, std::int64_t skip,
                            const std::function<void(const ImageBlock&)>& each);

/// Opens the candidate for reading, inflating through `inflater` when it is an archive's member
/// (whose archive's directory is read again); nullptr when it is no longer there as a regular
/// file.
std::unique_ptr<ImageReader> open_image(PlayerFolder& folder, const ImageCandidate& candidate,
                                        common::Inflater& inflater);

}  // namespace front_end
