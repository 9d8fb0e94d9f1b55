// Applying a BPS patch to a source held in memory, with every check the format carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bps {

/// What is wrong with a patch or its source, if anything.
enum class DecodeFault {
  kNone,                ///< the target was made and all three CRC-32s hold
  kNotBps,              ///< no "BPS1" signature
  kCut,                 ///< the patch ends inside its sizes, metadata or an action
  kWrongPatchChecksum,  ///< the patch's bytes are not those it was made with
  kWrongSource,         ///< the source's size or CRC-32 is not the one the patch was made from
  kBadAction,           ///< an action reads or writes outside the source or the target
  kWrongTarget,         ///< the actions do not give a target of the size and CRC-32 announced
  kTooLarge,            ///< the target would be larger than kLargestTarget
};

/// The largest target decoded: far above any cartridge image, far below what would exhaust
/// memory on a hostile patch's word.
inline constexpr std::uint64_t kLargestTarget = std::uint64_t{256} << 20;

/// The outcome of a decode.
struct Decoded {
  DecodeFault fault = DecodeFault::kNone;  ///< kNone when `target` is the patch's target
  std::string target;                      ///< the target, when the fault is kNone
};

/// Applies `patch` to `source`. The patch's own CRC-32 is checked first, then the source's size
/// and CRC-32, then every action's bounds, then the target's size and CRC-32.
Decoded decode(std::string_view patch, std::string_view source);

}  // namespace bps
