// Reading a patch record by record from any byte source, in constant memory:
// the tool's check and apply read files through it, the release and the build
// read patches held in memory.
//
// A source is a class with
//   int get()                    the next byte (0 to 255), or -1 at the end or
//                                after a failed read
// and, for walk_patch (patch_walk.h), also
//   bool skip(std::uint64_t n)   moves past n bytes; false when fewer are left
//                                or a read fails
//   std::uint64_t position()     the offset of the next byte
//   int error_number()           the errno of a failed read, or 0
#pragma once

#include <cstdint>
#include <optional>

#include "common/ips/ips_format.h"

namespace ips {

/// What reading the next record found.
enum class Step {
  kRecord,     ///< a record's head; a regular record's data comes next
  kEndMarker,  ///< "EOF"; what follows it is the tail
  kEnded,      ///< no byte at all where a record or the end marker begins
  kCutHead,    ///< the bytes stop inside an offset or a size
  kCutRun,     ///< the bytes stop inside a run record's count or value
};

/// What follows the end marker.
struct Tail {
  std::uint64_t bytes = 0;                  ///< how many bytes follow it, counted up to a limit
  std::optional<std::uint32_t> truncation;  ///< the first three of them, when there are three
};

/// Reads a `width`-byte big-endian number; false when the source stops first.
template <class Source>
bool read_number(Source& source, unsigned width, std::uint32_t& value) {
  value = 0;
  for (unsigned i = 0; i < width; ++i) {
    const int byte = source.get();
    if (byte < 0) return false;
    value = value << 8 | static_cast<std::uint32_t>(byte);
  }
  return true;
}

/// Reads the five header bytes; true when they are "PATCH".
template <class Source>
bool read_header(Source& source) {
  for (const char expected : kHeader) {
    if (source.get() != static_cast<unsigned char>(expected)) return false;
  }
  return true;
}

/// Reads the next record's head. A regular record's `size` data bytes must be
/// read or skipped from the source before the next call.
template <class Source>
Step next_record(Source& source, Record& record) {
  const int first = source.get();
  if (first < 0) return Step::kEnded;
  std::uint32_t rest = 0;
  if (!read_number(source, kOffsetWidth - 1, rest)) return Step::kCutHead;
  record.offset = static_cast<std::uint32_t>(first) << (8 * (kOffsetWidth - 1)) | rest;
  if (record.offset == kEndMarker) return Step::kEndMarker;
  if (!read_number(source, kSizeWidth, record.size)) return Step::kCutHead;
  record.run_count = 0;
  record.run_value = 0;
  if (!record.is_run()) return Step::kRecord;
  if (!read_number(source, kSizeWidth, record.run_count)) return Step::kCutRun;
  const int value = source.get();
  if (value < 0) return Step::kCutRun;
  record.run_value = static_cast<std::uint8_t>(value);
  return Step::kRecord;
}

/// After the end marker: counts the bytes that follow, up to `limit` of them
/// (at least 3). Three or more give a truncation length from the first three;
/// one or two are no truncation, as the format defines it.
template <class Source>
Tail read_tail(Source& source, std::uint64_t limit) {
  Tail tail;
  std::uint32_t length = 0;
  while (tail.bytes < limit) {
    const int byte = source.get();
    if (byte < 0) break;
    if (++tail.bytes <= kOffsetWidth) length = length << 8 | static_cast<std::uint32_t>(byte);
  }
  if (tail.bytes >= kOffsetWidth) tail.truncation = length;
  return tail;
}

}  // namespace ips
