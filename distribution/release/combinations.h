// The images that a release makes of the group's image, each by patches applied in order: the
// installers must know each one, the release applies each with the freshly built tool, and the
// patches for emulators and the players' note are made from them. The plain translation is the
// group's image with the checked patch; each choice of add-ons is the plain translation with
// those add-ons applied in the release's order.
#pragma once

#include <cstddef>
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
  std::size_t add_ons = 0;            ///< the add-ons it holds: bit i for add-on i
  std::string start;                  ///< the image that the patches are applied to, headered
  std::vector<AppliedPatch> patches;  ///< applied to a copy of `start`, in this order
  std::string result;                 ///< where the result stands in the work folder
};

/// The combinations that the release makes: none without the group's image, else the plain
/// translation first (from the group's image), then each choice of add-ons in the order of
/// their bits (from the plain translation).
std::vector<Combination> release_combinations(const ReleasePlan& plan, const Staging& staging);

/// The plain translation: the group's image with the checked patch, with its copier header.
std::string plain_translation(const Staging& staging);

/// The result of the combination that holds the add-ons whose bits `add_ons` sets.
std::string combination_result(const Staging& staging, std::size_t add_ons);

/// How the release's report names a combination: "the translation", and each add-on's label.
std::string combination_name(const ReleasePlan& plan, std::size_t add_ons);

}  // namespace release
