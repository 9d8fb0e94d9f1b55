// Reading an assembled distribution file back through its layout record, as the
// installer will, to make sure that it carries exactly what the release checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace distribution {

/// What an assembled file must carry.
struct ExpectedContents {
  std::string_view tool;   ///< the IPS tool's program file, as built
  std::string_view patch;  ///< the checked patch
  /// The group's image (with its copier header) and that image patched; absent when the
  /// release was given no image, and the record must then know none.
  std::optional<std::string_view> image;
  std::optional<std::string_view> translated;  ///< set together with `image`
  std::string_view line;  ///< the release line's piece; empty when the release records no more
};

/// One French line (no line feed) that says how the file named `name`, whose bytes are
/// `file`, differs from what it must carry; empty when it carries exactly that.
std::string check_readback(std::string_view name, std::string_view file,
                           const ExpectedContents& expected);

}  // namespace distribution
