// Whether a file is a whole IPS patch, checked before it is shipped: the header,
// complete records, the end marker, and after it nothing or exactly a 3-byte
// truncation length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace distribution {

/// What is wrong with a patch, if anything.
enum class PatchFault {
  kNone,               ///< a whole patch
  kNotAPatch,          ///< no "PATCH" header
  kNoEndMarker,        ///< ends between records, before "EOF"
  kCutRecordHead,      ///< ends inside a record's offset or size
  kCutRecordData,      ///< ends inside a regular record's data
  kCutRun,             ///< ends inside a run record's count or value
  kBadTruncationTail,  ///< after "EOF", neither nothing nor exactly three bytes
};

/// The outcome of a check: the fault and where in the patch it lies.
struct PatchCheck {
  PatchFault fault = PatchFault::kNone;  ///< kNone for a whole patch
  size_t offset = 0;  ///< the cut record's start, the end of the file, or the bytes after "EOF"
  size_t extra_bytes = 0;  ///< for kBadTruncationTail: how many bytes follow "EOF"
  size_t records = 0;      ///< for a whole patch: how many records it holds
};

/// Walks the patch's records without applying them.
PatchCheck check_patch(std::string_view patch);

/// One French line (no line feed) that says what is wrong with the patch named
/// `name`, and where; empty for a whole patch.
std::string describe_patch_fault(std::string_view name, const PatchCheck& check);

}  // namespace distribution
