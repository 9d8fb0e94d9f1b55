// Raw deflate decompression in chunks, behind an interface: zlib on Linux and
// Windows, the browser's own decompressor in the page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

/// What one call of Inflater::inflate did.
struct InflateStep {
  /// Compressed bytes taken from the input.
  std::size_t consumed = 0;
  /// Uncompressed bytes written to the output.
  std::size_t produced = 0;
  /// The deflate stream's last block is complete: nothing more will come out.
  bool ended = false;
  /// The compressed bytes are not a valid deflate stream.
  bool failed = false;
};

/// Decompresses one raw deflate stream (no zlib or gzip wrapper) at a time.
/// An implementation may hold bytes back (take all the input and hand the output
/// over later calls), as long as every call with room for output makes progress
/// when it can. A call that neither consumes, produces nor ends tells the reader
/// that more input is needed; after `input_ends`, that is a truncated stream.
/// Bytes after the stream's end within the input make it `failed` or are left
/// unconsumed: either way the reader refuses the member.
class Inflater {
 public:
  virtual ~Inflater() = default;
  /// Forgets any stream in progress and begins a new one; false when it cannot start.
  virtual bool restart() = 0;
  /// Inflates from `input` into `output` (`output_size` > 0) as far as both allow;
  /// `input_ends` says that no compressed byte follows `input`.
  virtual InflateStep inflate(const std::uint8_t* input, std::size_t input_size, bool input_ends,
                              std::uint8_t* output, std::size_t output_size) = 0;
};

}  // namespace common
