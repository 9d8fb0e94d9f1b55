// The images that a release makes of the group's image, each by patches applied in order: the
// installers must know each one, the release applies each with the freshly built tool, and the
// patches for emulators and the players' note are made from them. Today the plain translation
// alone: the group's image with the checked patch.
#pragma once

#include <string>
#include <vector>

#include "distribution/release/release_plan.h"
#include "distribution/release/staging.h"

namespace release {

/// One patch of a combination.
struct AppliedPatch {
  std::string file;  ///< the checked copy: its name in the staging folder
  std::string name;  ///< the patch as the group named it
};

/// One image that the release makes from the group's image.
struct Combination {
  std::vector<AppliedPatch> patches;  ///< applied to the group's headered image, in this order
  std::string result;                 ///< where the result stands in the work folder
};

/// The combinations that the release makes: none without the group's image, else the plain
/// translation first.
std::vector<Combination> release_combinations(const ReleasePlan& plan, const Staging& staging);

/// The plain translation: the group's image with the checked patch, with its copier header.
std::string plain_translation(const Staging& staging);

}  // namespace release
