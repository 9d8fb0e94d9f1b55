// The patches for emulators, which load the image without its copier header and apply a patch
// that they find beside it: a BPS from one headerless image to another (carrying the CRC-32 of
// both and of itself) and the IPS of the group's patch for the headerless image. Each is applied
// back before it is published, and must give its target byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace release {

/// Writes `item` (in the current folder) as a BPS patch from `source` to `target`, and decodes
/// it back onto `source`, which must give `target`. One French line when it does not, or "".
std::string make_checked_bps(const std::string& item, std::string_view source,
                             std::string_view target);

/// Writes `item` (in the current folder) as the IPS patch that makes of the headerless image
/// what `patch` makes of the headered `image`, which gives `translated`; then `tool` applies it
/// to a copy of the headerless image in `scratch`, which must give `translated` without its
/// header. One French line when it does not, or "".
std::string make_checked_headerless_ips(const std::string& item, std::string_view patch,
                                        std::string_view image, std::string_view translated,
                                        const std::string& tool, const std::string& scratch);

}  // namespace release
