#include "common/zip/member_reader.h"

#include <algorithm>
#include <cstring>

#include "common/zip/zip_format.h"

namespace common {

namespace {

using namespace zip_format;

// The compressed bytes come in reads of at most this size; a local header's name fits too.
constexpr std::size_t kInputSize = 64 * 1024;

}  // namespace

MemberReader::MemberReader(ByteSource& source, const ZipEntry& entry, Inflater& inflater)
    : source_(source), entry_(entry), inflater_(inflater) {}

void MemberReader::fail(ZipFault fault) {
  state_ = State::kFailed;
  fault_ = fault;
}

// Reads the local header and checks it against the directory entry.
ZipFault MemberReader::open() {
  if (entry_.fault != ZipFault::kNone) return entry_.fault;
  std::uint8_t header[local_header::kSize];
  if (entry_.data_limit < entry_.local_header_offset ||
      entry_.data_limit - entry_.local_header_offset < sizeof header) {
    return ZipFault::kDamaged;
  }
  if (!source_.read_at(entry_.local_header_offset, header, sizeof header)) {
    return ZipFault::kReadFailed;
  }
  const std::uint16_t flags = u16(header + local_header::kFlags);
  const std::size_t name_length = u16(header + local_header::kNameLength);
  data_offset_ = entry_.local_header_offset + sizeof header + name_length +
                 u16(header + local_header::kExtraLength);
  if (u32(header) != local_header::kSignature ||
      u16(header + local_header::kMethod) != entry_.method || name_length != entry_.name.size() ||
      data_offset_ > entry_.data_limit ||
      entry_.compressed_size > entry_.data_limit - data_offset_) {
    return ZipFault::kDamaged;
  }
  if ((flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) return ZipFault::kEncrypted;
  if ((flags & kFlagDataDescriptor) == 0) {
    const std::uint32_t compressed = u32(header + local_header::kCompressedSize);
    const std::uint32_t uncompressed = u32(header + local_header::kUncompressedSize);
    if (compressed == kZip64Marker || uncompressed == kZip64Marker) return ZipFault::kZip64;
    if (u32(header + local_header::kCrc32) != entry_.crc32 ||
        compressed != entry_.compressed_size || uncompressed != entry_.uncompressed_size) {
      return ZipFault::kDamaged;
    }
  }
  // As large as the name and the compressed bytes need: a small member costs little.
  input_size_ = static_cast<std::size_t>(std::max<std::uint64_t>(
      name_length, std::min<std::uint64_t>(kInputSize, entry_.compressed_size)));
  input_ = std::make_unique<std::uint8_t[]>(input_size_);
  if (!source_.read_at(entry_.local_header_offset + sizeof header, input_.get(), name_length)) {
    return ZipFault::kReadFailed;
  }
  if (std::memcmp(input_.get(), entry_.name.data(), name_length) != 0) return ZipFault::kDamaged;
  if (entry_.method == kMethodDeflated && !inflater_.restart()) return ZipFault::kInflaterFailed;
  return ZipFault::kNone;
}

std::size_t MemberReader::read(std::uint8_t* buffer, std::size_t size) {
  if (state_ == State::kUnopened) {
    const ZipFault opened = open();
    if (opened != ZipFault::kNone) {
      fail(opened);
      return 0;
    }
    state_ = State::kStreaming;
  }
  if (state_ != State::kStreaming) return 0;
  const std::uint64_t left = entry_.uncompressed_size - produced_;
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
  std::size_t got = 0;
  if (wanted > 0) {
    got = entry_.method == kMethodStored ? read_stored(buffer, wanted)
                                         : read_deflated(buffer, wanted);
    if (state_ != State::kStreaming) return 0;
    crc_.update(buffer, got);
    produced_ += got;
  }
  if (produced_ == entry_.uncompressed_size) {
    const ZipFault end = check_end();
    if (end != ZipFault::kNone) {
      fail(end);
      return 0;
    }
    state_ = State::kFinished;
  }
  return got;
}

std::size_t MemberReader::read_stored(std::uint8_t* buffer, std::size_t size) {
  if (!source_.read_at(data_offset_ + produced_, buffer, size)) {
    fail(ZipFault::kReadFailed);
    return 0;
  }
  return size;
}

std::size_t MemberReader::read_deflated(std::uint8_t* buffer, std::size_t size) {
  // A stream that is over before the declared size is shorter than declared.
  const Inflated inflated =
      stream_ended_ ? Inflated{0, true, ZipFault::kNone} : inflate_some(buffer, size);
  stream_ended_ = inflated.ended;
  if (inflated.fault != ZipFault::kNone || inflated.produced == 0) {
    fail(inflated.fault != ZipFault::kNone ? inflated.fault : ZipFault::kSizeMismatch);
  }
  return inflated.produced;
}

// Inflates until some bytes come out, the stream ends, or a fault.
MemberReader::Inflated MemberReader::inflate_some(std::uint8_t* buffer, std::size_t size) {
  while (true) {
    if (input_at_ == input_end_ && compressed_read_ < entry_.compressed_size) {
      const std::size_t chunk = static_cast<std::size_t>(
          std::min<std::uint64_t>(input_size_, entry_.compressed_size - compressed_read_));
      if (!source_.read_at(data_offset_ + compressed_read_, input_.get(), chunk)) {
        return {0, false, ZipFault::kReadFailed};
      }
      compressed_read_ += chunk;
      input_at_ = 0;
      input_end_ = chunk;
    }
    const bool input_ends = compressed_read_ == entry_.compressed_size;
    const InflateStep step = inflater_.inflate(input_.get() + input_at_, input_end_ - input_at_,
                                               input_ends, buffer, size);
    input_at_ += step.consumed;
    if (step.failed) return {0, false, ZipFault::kCorruptData};
    if (step.produced > 0 || step.ended) return {step.produced, step.ended, ZipFault::kNone};
    // Nothing moves: the compressed bytes end before the stream does.
    if (step.consumed == 0) return {0, false, ZipFault::kCorruptData};
  }
}

// At the declared size: the stream must end there, on the last compressed byte,
// and the bytes must have the declared CRC-32.
ZipFault MemberReader::check_end() {
  if (entry_.method == kMethodDeflated) {
    if (!stream_ended_) {
      // One byte beyond the declared size is inflated, at most, to tell a longer stream.
      std::uint8_t beyond;
      const Inflated more = inflate_some(&beyond, 1);
      if (more.fault != ZipFault::kNone) return more.fault;
      if (more.produced > 0) return ZipFault::kSizeMismatch;
    }
    if (input_at_ != input_end_ || compressed_read_ != entry_.compressed_size) {
      return ZipFault::kCorruptData;
    }
  }
  return crc_.value() == entry_.crc32 ? ZipFault::kNone : ZipFault::kCrcMismatch;
}

}  // namespace common
