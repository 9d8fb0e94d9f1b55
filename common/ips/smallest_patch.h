// The smallest IPS patch that turns one image into another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ips {

/// The smallest patch found that turns `source` into `target`, no larger than the best one whose
/// records do not overlap: every byte that differs, and every byte past the source's end, is
/// written by a record; equal bytes between two changes are written again when that costs less
/// than a record's head; a stretch of one byte value is a run record when that costs less than
/// its data; and a run may go on under regular records that write other bytes over it, applied
/// after it, when that spares records. Records come in offset order and keep to the format's
/// limits: none begins at the end marker's offset or past 0xFFFFFF, none writes more than 65,535
/// bytes. A target shorter than the source ends the patch with its length. Empty when no patch
/// can make the target: a change beyond every record's reach, or a shorter target too long for
/// the truncation length.
std::optional<std::string> smallest_patch(std::string_view source, std::string_view target);

}  // namespace ips
