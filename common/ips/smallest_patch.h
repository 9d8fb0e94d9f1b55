// The smallest IPS patch that turns one image into another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ips {

/// The smallest patch, among those whose records do not overlap, that turns `source` into
/// `target`: every byte that differs, and every byte past the source's end, lies in a record;
/// equal bytes between them are written again when that costs less than a record's head; a
/// stretch of one byte value is a run record when that costs less than its data. Records keep to
/// the format's limits: none begins at the end marker's offset or past 0xFFFFFF, none writes more
/// than 65,535 bytes. A target shorter than the source ends the patch with its length. Empty
/// when no patch can make the target: a change beyond the last offset a record reaches, or a
/// shorter target too long for the truncation length.
std::optional<std::string> smallest_patch(std::string_view source, std::string_view target);

}  // namespace ips
