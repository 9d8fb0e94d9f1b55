// Where the IPS tool and the patch lie in the distribution file.
#pragma once

#include "distribution/layout_record.h"

namespace front_end {

/// The six numbers of the layout record, as the assembler filled them in.
struct DistributionLayout {
  double counter_start;  ///< 0
  double tool_base;      ///< offset of the tool piece = position of the byte before it
  double tool_length;
  double step;  ///< 1
  double patch_base;
  double patch_length;
};

/// The layout that a record's six numbers give.
DistributionLayout layout_of(const distribution::LayoutRecord& record);

/// Reads the layout record from the program's own data.
DistributionLayout distribution_layout();

/// What the layout record holds of the image that the patch fits; `known` is 0 when the build
/// was given none.
common::ImageKnowledge image_knowledge();

}  // namespace front_end
