// Making a BPS patch from a source and a target: the smallest that a parse of the target into
// reads and copies finds, in time linear in the sizes.
#pragma once

#include <string>
#include <string_view>

namespace bps {

/// The patch that turns `source` into `target`, no metadata. Each stretch of the target is
/// priced as a SourceRead (the source's bytes at the same offset), a TargetRead (new bytes), a
/// SourceCopy (bytes from elsewhere in the source, a moved block) or a TargetCopy (bytes written
/// earlier, a repeated block or a run of one byte), offsets relative to the copy before, and the
/// cheapest sequence found is written.
std::string encode(std::string_view source, std::string_view target);

}  // namespace bps
