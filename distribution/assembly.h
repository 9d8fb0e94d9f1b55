// Putting the distribution file together, and reading its layout back.
#pragma once

#include <optional>
#include <string>

#include "distribution/layout_record.h"

namespace distribution {

/// Where the record stands in a program file: found only when its marker stands exactly once.
std::optional<size_t> find_layout_record(const std::string& program);

/// The record at its place in a program file.
LayoutRecord read_layout_record(const std::string& program, size_t at);

/// The distribution file: the front end with its record filled in (with `image` as what is
/// known of the image, all zero when nothing is), the tool, the patch, then the release line's
/// piece (empty when the release records nothing more). Empty when the front end holds no
/// single record.
std::string assemble(const std::string& front_end, const std::string& tool,
                     const std::string& patch, const common::ImageKnowledge& image = {},
                     const std::string& line = {});

}  // namespace distribution
