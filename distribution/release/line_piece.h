// The release line's piece that the installers carry behind the patch, made from the release's
// own files once its images are made: the version, the name of the dump that the patch asks
// for, the add-ons' labels and patches, each combination's sums, each earlier version's
// translated image (its copier header and the sums of the rest) with its update patch, and the
// known dumps of the DAT.
#pragma once

#include <optional>
#include <string>

#include "common/image/release_line.h"
#include "distribution/release/release_plan.h"
#include "distribution/release/staging.h"

namespace release {

/// What the installers must know of the release line of `plan`, from the files in `staging`
/// (the combinations' results, the earlier images, the update patches, the staged add-ons and
/// DAT), with the patches that follow it; nothing, with one line in `error`, when a file cannot
/// be read.
struct LineFacts {
  common::ReleaseLine line;                 ///< what the piece records
  std::vector<std::string> add_on_patches;  ///< each add-on's patch, in order
  std::vector<std::string> update_patches;  ///< each earlier version's update patch, in order
};

/// Gathers the facts of the release line; nothing, with one line in `error`, when a file of the
/// staging folder cannot be read.
std::optional<LineFacts> gather_line(const ReleasePlan& plan, const Staging& staging,
                                     std::string& error);

/// The piece of `facts` (empty when the release records nothing more).
std::string line_piece(const LineFacts& facts);

}  // namespace release
