// Making a BPS patch from a source and a target, in one linear pass.
#pragma once

#include <string>
#include <string_view>

namespace bps {

/// The patch that turns `source` into `target`: SourceRead where the target keeps the source's
/// bytes, TargetRead for new bytes, and a run of equal new bytes as one TargetRead of its first
/// byte and a TargetCopy of the rest. No metadata.
std::string encode(std::string_view source, std::string_view target);

}  // namespace bps
