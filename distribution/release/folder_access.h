// Files of a folder reached by descriptor and never through a link: what the release does in a
// release folder, where a group's links and files must stay as they are.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front_end/posix/unique_fd.h"

namespace release {

/// A descriptor closed when its owner goes (the front end's POSIX layer's own).
using front_end::UniqueFd;

/// Opens the folder `name` of `parent` (AT_FDCWD: a path), not through a link; -1 with errno.
UniqueFd open_folder(int parent, const std::string& name);

/// A path inside a folder, taken part by part without following any link.
struct ReachedPath {
  UniqueFd folder;       ///< the folder that holds the last part, when reached
  std::string leaf;      ///< the last part
  int error = 0;         ///< 0 when reached; ENOENT when a folder on the way is missing; ENOTDIR or
                         ///< ELOOP when one is a file or a link
  std::string blocking;  ///< the path up to the part that is missing, a file or a link
};

/// Reaches `path` (relative, "/" between parts) inside the folder `root`. With `made`, a
/// folder missing on the way is made, and its path inside `root` added to `made`.
ReachedPath reach(int root, std::string_view path, std::vector<std::string>* made = nullptr);

/// Reads the plain file `name` of `folder` whole, not through a link; false with errno set when
/// it is missing, not a plain file (EINVAL), or cannot be read.
bool read_plain_file(int folder, const std::string& name, std::string& bytes);

/// Reads what is left of the open file `fd` into `bytes`; false with errno set when a read fails,
/// or EFBIG when there is more than `limit` bytes.
bool read_rest(int fd, std::string& bytes, std::uint64_t limit);

/// Writes `bytes` as the new file `name` of `folder` (mode 0644, or 0755 when `executable`),
/// which must not exist; false with errno set when it cannot be written whole, and then no file.
bool write_new_file(int folder, const std::string& name, std::string_view bytes, bool executable);

}  // namespace release
