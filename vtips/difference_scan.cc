#include "vtips/difference_scan.h"

#include <algorithm>

namespace vtips {

namespace {

bool any_source_ends_by(off_t ofs, std::span<const off_t> source_size) {
  return std::any_of(source_size.begin(), source_size.end(),
                     [ofs](off_t size) { return size <= ofs; });
}

void seek_all(std::span<ByteReader> files, off_t ofs) {
  for (ByteReader& file : files) file.seek(ofs);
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
  for (;; ++ofs) {
    const int tc = target_file.get();
    if (tc == EOF) return target_size;
    // A source that has ended reads EOF, which differs from any byte.
    for (ByteReader& source : source_file) {
      if (source.get() != tc) return ofs;
    }
  }
}

off_t get_difference_end(off_t ofs, int similar_limit, std::span<ByteReader> source_file,
                         std::span<const off_t> source_size, ByteReader& target_file,
                         off_t target_size, off_t ofs_cap) {
  const off_t end_at_file_end = std::min(target_size, ofs_cap);
  if (ofs >= target_size) return end_at_file_end;
  target_file.seek(ofs);
  if (any_source_ends_by(ofs, source_size)) return end_at_file_end;
  seek_all(source_file, ofs);
  int similar_rl = 0;
  for (;;) {
    // From here on every possible end lies beyond the cap.
    if (ofs - similar_limit >= ofs_cap) return ofs_cap;
    const int tc = target_file.get();
    if (tc == EOF) return end_at_file_end;
    bool is_different = false;
    // Every source is read, even after a difference: any that has ended
    // makes the block run to the target's end.
    for (ByteReader& source : source_file) {
      const int fc = source.get();
      if (fc == EOF) return end_at_file_end;
      if (fc != tc) is_different = true;
    }
    ++ofs;
    if (is_different) {
      similar_rl = 0;
    } else if (++similar_rl == similar_limit) {
      return ofs - similar_limit;
    }
  }
}

}  // namespace vtips
