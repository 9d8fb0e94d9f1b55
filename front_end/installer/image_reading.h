// Where an image may be read from: a file of the player's folder, or a member
// of a zip archive in it. Either is read in order, in blocks, so that memory
// stays small whatever the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "front_end/core/player_folder.h"

namespace front_end {

/// A place that may hold the image.
struct ImageCandidate {
  std::string file;      ///< the file of the folder, as the system spells its name
  std::string member;    ///< the member's name in the archive; "" for the file itself
  std::int64_t length;   ///< how many bytes the image has there
};

/// The candidate's name on the screen (CP437): "file", or "archive.zip:member".
std::string screen_name(const ImageCandidate& candidate);

/// Reads a candidate's bytes from the first to the last.
class ImageReader {
 public:
  /// Closes what it read from.
  virtual ~ImageReader() = default;

  /// Fills up to `count` bytes; 0 once every byte has come. Throws PlatformFailure when a read
  /// fails.
  virtual std::size_t read(char* out, std::size_t count) = 0;

  /// Once read to the end: true when the bytes that came are the candidate's, whole (for an
  /// archive's member: its length and CRC-32 as its directory says).
  virtual bool intact() = 0;
};

/// Opens the candidate for reading; nullptr when it is no longer there as a regular file.
std::unique_ptr<ImageReader> open_image(PlayerFolder& folder, const ImageCandidate& candidate);

}  // namespace front_end
