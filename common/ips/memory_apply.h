// A patch applied to an image held in memory, as the IPS tool applies it to a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ips {

/// `image` with `patch` applied as `vtips a` applies it: records in order, later ones over
/// earlier ones, a gap before a record (even a run of 0) filled with zero bytes, then the
/// truncation length when there is one. Empty when `vtips a` refuses the patch (not whole, or
/// more than 3 bytes after "EOF").
std::optional<std::string> apply_in_memory(std::string image, std::string_view patch);

}  // namespace ips
