#include "distribution/patch_check.h"

#include <cstdio>

#include "vtips/format.h"

namespace distribution {

namespace {

constexpr std::string_view kHeader(vtips::kPatchHeader, vtips::kPatchHeaderLength);
constexpr size_t kOffsetBytes = vtips::kOffsetWidth;
constexpr size_t kSizeBytes = vtips::kSizeWidth;
constexpr size_t kRecordHeadBytes = kOffsetBytes + kSizeBytes;
constexpr size_t kRunBodyBytes = kSizeBytes + 1;  // count and value
constexpr size_t kTruncationBytes = vtips::kOffsetWidth;

size_t big_endian(std::string_view patch, size_t at, size_t width) {
  size_t value = 0;
  for (size_t i = 0; i < width; ++i)
    value = value * 256 + static_cast<unsigned char>(patch[at + i]);
  return value;
}

PatchCheck fault_at(PatchFault fault, size_t offset) {
  return {fault, offset, 0, 0};
}

// The records from `at` up to the end marker; `at` is then past the marker.
PatchCheck walk_records(std::string_view patch, size_t& at, size_t& records) {
  for (;;) {
    const size_t left = patch.size() - at;
    if (left == 0) return fault_at(PatchFault::kNoEndMarker, at);
    if (left >= kOffsetBytes && big_endian(patch, at, kOffsetBytes) == vtips::kEndMarker) {
      at += kOffsetBytes;
      return {};
    }
    if (left < kRecordHeadBytes) return fault_at(PatchFault::kCutRecordHead, at);
    const size_t size = big_endian(patch, at + kOffsetBytes, kSizeBytes);
    const size_t body = size == 0 ? kRunBodyBytes : size;
    if (left - kRecordHeadBytes < body) {
      return fault_at(size == 0 ? PatchFault::kCutRun : PatchFault::kCutRecordData, at);
    }
    at += kRecordHeadBytes + body;
    ++records;
  }
}

std::string hex(size_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%zX", value);
  return text;
}

}  // namespace

PatchCheck check_patch(std::string_view patch) {
  if (patch.substr(0, kHeader.size()) != kHeader) return fault_at(PatchFault::kNotAPatch, 0);
  size_t at = kHeader.size();
  size_t records = 0;
  if (const PatchCheck cut = walk_records(patch, at, records); cut.fault != PatchFault::kNone) {
    return cut;
  }
  const size_t tail = patch.size() - at;
  if (tail != 0 && tail != kTruncationBytes) return {PatchFault::kBadTruncationTail, at, tail, 0};
  return {PatchFault::kNone, 0, 0, records};
}

std::string describe_patch_fault(std::string_view name, const PatchCheck& check) {
  const std::string where = " (offset " + hex(check.offset) + ")";
  std::string what;
  switch (check.fault) {
    case PatchFault::kNone:
      return {};
    case PatchFault::kNotAPatch:
      what = "ce n'est pas un patch IPS (il ne commence pas par \"PATCH\")";
      break;
    case PatchFault::kNoEndMarker:
      what = "le patch s'arrête avant sa marque de fin \"EOF\"" + where;
      break;
    case PatchFault::kCutRecordHead:
      what = "le patch s'arrête au milieu d'un enregistrement" + where;
      break;
    case PatchFault::kCutRecordData:
      what = "le patch s'arrête au milieu des données d'un enregistrement" + where;
      break;
    case PatchFault::kCutRun:
      what = "le patch s'arrête au milieu d'un enregistrement de répétition" + where;
      break;
    case PatchFault::kBadTruncationTail:
      what = std::to_string(check.extra_bytes) + (check.extra_bytes == 1 ? " octet" : " octets") +
             " après la marque de fin \"EOF\"" + where +
             " : il n'en faut aucun, ou exactement 3 pour une longueur de troncature";
      break;
  }
  return std::string(name) + ": " + what;
}

}  // namespace distribution
