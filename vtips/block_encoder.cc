#include "vtips/block_encoder.h"

#include "common/ips/ips_format.h"
#include "stream_bytes.h"

namespace vtips {

namespace {

constexpr long kMaxRecordLength = ips::kLargestSize;
// A run this long is written as a run record when a record begins with it.
constexpr long kMinRunRecordLength = 9;
// A regular record ends before a run this long.
constexpr long kRunThatEndsRegularRecord = 14;

// The number of bytes equal to the one at ofs that follow each other from
// ofs, at most kMaxRecordLength and never past ofs_end; c receives the byte.
long count_run(ByteReader& target_file, off_t ofs, off_t ofs_end, int& c) {
  target_file.seek(ofs);
  c = target_file.get();
  long rl = 1;
  while (rl < kMaxRecordLength && ofs + rl < ofs_end && target_file.get() == c) ++rl;
  return rl;
}

// Where a regular record cut before a run ends: never so that the run begins at the
// end-marker offset.
off_t cut_before_run(off_t ofs_block_end) {
  return ips::record_end(static_cast<std::uint32_t>(ofs_block_end));
}

// The end of the regular record that begins at ofs: before a run of 14 equal
// bytes, after 65,535 bytes, or at ofs_end, leaving a closing run of 9 to 13
// equal bytes for a run record of its own.
off_t regular_record_end(ByteReader& target_file, off_t ofs, off_t ofs_end) {
  target_file.seek(ofs);
  off_t ofs_block_end = ofs;
  int c = EOF;  // equal to no byte
  long rl = 0;
  while (ofs_block_end < ofs_end && ofs_block_end - ofs < kMaxRecordLength) {
    const int c2 = target_file.get();
    ++ofs_block_end;
    if (c2 == c) {
      if (++rl == kRunThatEndsRegularRecord) {
        return cut_before_run(ofs_block_end - kRunThatEndsRegularRecord);
      }
    } else {
      rl = 1;
      c = c2;
    }
  }
  if (ofs_block_end == ofs_end && rl >= kMinRunRecordLength) {
    return cut_before_run(ofs_block_end - rl);
  }
  return ofs_block_end;
}

void write_head(FILE* patch_file, const ips::Record& record) {
  unsigned char head[ips::kLongestHead];
  const unsigned length = ips::store_head(record, head);
  for (unsigned i = 0; i < length; ++i) write_stream_byte(head[i], patch_file);
}

void copy_bytes(FILE* patch_file, ByteReader& target_file, off_t ofs, off_t ofs_block_end) {
  target_file.seek(ofs);
  for (off_t i = ofs; i < ofs_block_end; ++i) write_stream_byte(target_file.get(), patch_file);
}

}  // namespace

void encode_patch_block(FILE* patch_file, ByteReader& target_file, off_t ofs, off_t ofs_end) {
  while (ofs < ofs_end) {
    // A record that would begin at the end-marker offset takes the byte before, which is
    // already in place or alike in every file.
    ofs = ips::record_start(static_cast<std::uint32_t>(ofs));
    const auto offset = static_cast<std::uint32_t>(ofs);
    int c = 0;
    const long rl = count_run(target_file, ofs, ofs_end, c);
    if (rl >= kMinRunRecordLength) {
      write_head(patch_file,
                 {offset, 0, static_cast<std::uint32_t>(rl), static_cast<std::uint8_t>(c)});
      ofs += rl;
      continue;
    }
    const off_t ofs_block_end = regular_record_end(target_file, ofs, ofs_end);
    write_head(patch_file, {offset, static_cast<std::uint32_t>(ofs_block_end - ofs)});
    copy_bytes(patch_file, target_file, ofs, ofs_block_end);
    ofs = ofs_block_end;
  }
}

}  // namespace vtips
