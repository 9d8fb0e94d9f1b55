// Putting a new release in the release folder, in place of the earlier one, in one step under
// the folder's lock: the new items come in, the earlier items that are not published again go,
// and the release's record says which files are its own. A failure on the way puts everything
// back as it was.
#pragma once

#include <string>
#include <vector>

#include "distribution/release/release_items.h"
#include "distribution/release/release_plan.h"

namespace release {

/// The staging folder's place for the earlier items kept aside while the new ones come in.
inline constexpr const char* kPreviousFolder = ".previous";

/// Publishes `items`, staged under the same names in the folder `staging`, in the release
/// folder of `plan`. Returns nothing once they are in place; else French lines (one per item
/// that the release may not replace, or one that says the new release could not be put there),
/// and the folder is as it was.
std::vector<std::string> publish(const ReleasePlan& plan, const std::string& staging,
                                 const std::vector<ReleaseItem>& items);

}  // namespace release
