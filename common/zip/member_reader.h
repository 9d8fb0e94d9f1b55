// Reading one member's uncompressed bytes in a stream, checked as they come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/checksums/crc32.h"
#include "common/zip/byte_source.h"
#include "common/zip/inflater.h"
#include "common/zip/zip_directory.h"
#include "common/zip/zip_fault.h"

namespace common {

/// Streams a member's uncompressed bytes through fixed buffers, whatever its size.
/// It yields at most the declared size, and only once the whole member has come
/// out, no longer and no shorter, with the declared CRC-32, does it report kNone.
/// Bytes yielded before a fault are not the member: the caller discards them.
class MemberReader {
 public:
  /// A reader of `entry` of the archive in `source`, inflating through `inflater`;
  /// all three must outlive it.
  MemberReader(ByteSource& source, const ZipEntry& entry, Inflater& inflater);
  /// Reads the next bytes into `buffer` (`size` > 0): between 1 and `size` of them,
  /// or 0 at the end of the member or on a fault (see fault()).
  std::size_t read(std::uint8_t* buffer, std::size_t size);
  /// kNone while all is well and after a clean end; the fault that ended the stream otherwise.
  ZipFault fault() const { return fault_; }
  /// The member was read whole and every check passed.
  bool finished() const { return state_ == State::kFinished; }

 private:
  enum class State { kUnopened, kStreaming, kFinished, kFailed };
  struct Inflated {
    std::size_t produced = 0;
    bool ended = false;
    ZipFault fault = ZipFault::kNone;
  };

  ZipFault open();
  std::size_t read_stored(std::uint8_t* buffer, std::size_t size);
  std::size_t read_deflated(std::uint8_t* buffer, std::size_t size);
  Inflated inflate_some(std::uint8_t* buffer, std::size_t size);
  ZipFault check_end();
  void fail(ZipFault fault);

  ByteSource& source_;
  const ZipEntry& entry_;
  Inflater& inflater_;
  State state_ = State::kUnopened;
  ZipFault fault_ = ZipFault::kNone;
  std::unique_ptr<std::uint8_t[]> input_;
  std::size_t input_size_ = 0;
  std::size_t input_at_ = 0;
  std::size_t input_end_ = 0;
  std::uint64_t data_offset_ = 0;
  std::uint64_t compressed_read_ = 0;
  std::uint64_t produced_ = 0;
  bool stream_ended_ = false;
  Crc32 crc_;
};

}  // namespace common
