#include "vtips/difference_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vtips {

namespace {

bool any_source_ends_by(off_t ofs, std::span<const off_t> source_size) {
  return std::any_of(source_size.begin(), source_size.end(),
                     [ofs](off_t size) { return size <= ofs; });
}

void seek_all(std::span<ByteReader> files, off_t ofs) {
  for (ByteReader& file : files) file.seek(ofs);
}

void skip_all(std::span<ByteReader> files, size_t count) {
  for (ByteReader& file : files) file.skip(count);
}

// The files are compared over the stretch that all of them hold in their
// buffers, byte by byte, without a call per byte. Returns the length of that
// stretch, at least 1; 0 when the target has ended, and -1 when the target
// has a byte at its position but a source has ended there.
long buffered_stretch(std::span<ByteReader> source_file, ByteReader& target_file) {
  if (!target_file.fill()) return 0;
  size_t count = target_file.buffered_count();
  for (ByteReader& source : source_file) {
    if (!source.fill()) return -1;
    count = std::min(count, source.buffered_count());
  }
  return static_cast<long>(count);
}

// The number of leading offsets of the stretch at which every source has the
// target's byte.
size_t matching_prefix(std::span<ByteReader> source_file, const ByteReader& target_file,
                       size_t count) {
  const unsigned char* const t = target_file.buffered();
  if (source_file.size() == 1) {
    const unsigned char* const s = source_file[0].buffered();
    size_t i = 0;
    // Long equal stretches are the rule: pass over them eight bytes at a
    // time, then find the differing byte one by one.
    for (; i + 8 <= count; i += 8) {
      std::uint64_t source_bytes, target_bytes;
      std::memcpy(&source_bytes, s + i, 8);
      std::memcpy(&target_bytes, t + i, 8);
      if (source_bytes != target_bytes) break;
    }
    while (i < count && s[i] == t[i]) ++i;
    return i;
  }
  for (size_t i = 0; i < count; ++i) {
    for (const ByteReader& source : source_file) {
      if (source.buffered()[i] != t[i]) return i;
    }
  }
  return count;
}

bool is_matching_offset(std::span<ByteReader> source_file, const unsigned char* t, size_t i) {
  for (const ByteReader& source : source_file) {
    if (source.buffered()[i] != t[i]) return false;
  }
  return true;
}

}  // namespace

off_t get_next_difference(off_t ofs, std::span<ByteReader> source_file,
                          std::span<const off_t> source_size, ByteReader& target_file,
                          off_t target_size) {
  if (ofs >= target_size) return target_size;
  target_file.seek(ofs);
  // The target has a byte here that a source which has ended lacks.
  if (any_source_ends_by(ofs, source_size)) return ofs;
  seek_all(source_file, ofs);
  for (;;) {
    const long count = buffered_stretch(source_file, target_file);
    if (count == 0) return target_size;
    if (count < 0) return ofs;
    const size_t matching = matching_prefix(source_file, target_file, static_cast<size_t>(count));
    if (matching < static_cast<size_t>(count)) return ofs + static_cast<off_t>(matching);
    target_file.skip(matching);
    skip_all(source_file, matching);
    ofs += count;
  }
}

off_t get_difference_end(off_t ofs, int similar_limit, std::span<ByteReader> source_file,
                         std::span<const off_t> source_size, ByteReader& target_file,
                         off_t target_size, off_t ofs_cap) {
  // A block that reaches the end of the target or of any source runs to the
  // target's end.
  const off_t end_at_file_end = std::min(target_size, ofs_cap);
  if (ofs >= target_size) return end_at_file_end;
  target_file.seek(ofs);
  if (any_source_ends_by(ofs, source_size)) return end_at_file_end;
  seek_all(source_file, ofs);
  int similar_rl = 0;
  for (;;) {
    // From here on every possible end lies beyond the cap.
    if (ofs - similar_limit >= ofs_cap) return ofs_cap;
    const long count = buffered_stretch(source_file, target_file);
    if (count <= 0) return end_at_file_end;
    const unsigned char* const t = target_file.buffered();
    for (long i = 0; i < count; ++i) {
      if (!is_matching_offset(source_file, t, static_cast<size_t>(i))) {
        similar_rl = 0;
      } else if (++similar_rl == similar_limit) {
        return std::min(ofs + i + 1 - similar_limit, ofs_cap);
      }
    }
    target_file.skip(static_cast<size_t>(count));
    skip_all(source_file, static_cast<size_t>(count));
    ofs += count;
  }
}

}  // namespace vtips
