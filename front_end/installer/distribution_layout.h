// Where the IPS tool, the patch and the release line lie in the distribution file.
#pragma once

#include "distribution/layout_record.h"

namespace front_end {

/// The layout record's numbers, as the assembler filled them in.
struct DistributionLayout {
  double counter_start;  ///< 0
  double tool_base;      ///< offset of the tool piece = position of the byte before it
  double tool_length;
  double step;  ///< 1
  double patch_base;
  double patch_length;
  std::uint64_t line_base = 0;    ///< offset of the release line's piece, behind the patch
  std::uint64_t line_length = 0;  ///< its length; 0 when the release records nothing more
};

/// The layout that a record's six numbers and the release line's place give.
DistributionLayout layout_of(const distribution::LayoutRecord& record);

/// Reads the layout record from the program's own data.
DistributionLayout distribution_layout();

/// What the layout record holds of the image that the patch fits; `known` is 0 when the build
/// was given none.
common::ImageKnowledge image_knowledge();

}  // namespace front_end
