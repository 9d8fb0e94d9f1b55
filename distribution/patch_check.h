// Whether a file is a whole IPS patch, checked before it is shipped: the header,
// complete records, the end marker, and after it nothing or exactly a 3-byte
// truncation length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ips/patch_walk.h"

namespace distribution {

/// Walks the patch's records without applying them, under the release's rule for what
/// follows "EOF" (ips::TailRule::kNothingOrTruncation).
ips::PatchWalk check_patch(std::string_view patch);

/// An offset as the release's lines write it: "0x" and upper-case hexadecimal digits.
std::string offset_text(std::uint64_t offset);

/// One French line (no line feed) that says what is wrong with the patch named
/// `name`, and where; empty for a whole patch.
std::string describe_patch_fault(std::string_view name, const ips::PatchWalk& check);

}  // namespace distribution
