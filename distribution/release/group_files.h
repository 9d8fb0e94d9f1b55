// The group's patch and image, each read once, whole: everything after checks, builds and ships
// these very bytes, whatever happens to the group's files meanwhile.
#pragma once

#include <cstdint>
#include <string>

namespace release {

/// Longer than anything that the patch or the image could be: such a file is not read.
inline constexpr std::uint64_t kLongestGroupFile = std::uint64_t{64} << 20;

/// Which of the group's files is read.
enum class GroupFile { kPatch, kImage, kDat };

/// Reads the group's file `name` into `bytes`. One French line when it cannot (missing, not a
/// plain file, too long to be what it should be, unreadable), or "".
std::string read_group_file(const std::string& name, GroupFile which, std::string& bytes);

}  // namespace release
