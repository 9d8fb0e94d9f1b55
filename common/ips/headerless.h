// A patch for a headered image turned into the same change for the image without its header,
// the form that emulators load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ips {

/// The patch that makes of the image without its first `header_length` bytes what `patch`
/// makes of the whole image, minus those bytes: every offset `header_length` lower; records
/// wholly inside the header dropped, one that straddles its end cut; the truncation length
/// `header_length` lower. A record that would begin at the end marker's offset begins one byte
/// earlier and repeats the byte there, taken from `translated`, the headerless result (that byte
/// ends up there whatever the order of the records). Empty when `patch` is not whole.
std::optional<std::string> without_header(std::string_view patch, std::uint32_t header_length,
                                          std::string_view translated);

/// The same change for the image without its header at its smallest: the smaller of
/// `without_header` and the smallest patch made afresh from `cartridge` (the image without its
/// first `header_length` bytes) to `translated` (the headerless result). Empty when `patch` is
/// not whole.
std::optional<std::string> smallest_without_header(std::string_view patch,
                                                   std::uint32_t header_length,
                                                   std::string_view cartridge,
                                                   std::string_view translated);

}  // namespace ips
