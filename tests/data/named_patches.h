// One set of named test patches, each with what every reader of patches must
// make of it: `vtips a` on a 16-byte target, and the release's check_patch.
// The apply and check tests walk it, and it seeds the apply fuzzer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/ips/patch_walk.h"

namespace test_data {

/// The target that the apply verdicts are given on.
inline const std::string kSixteen = "0123456789abcdef";

/// How `vtips a p.ips t.bin` ends, t.bin holding kSixteen.
struct ApplyVerdict {
  int status;          ///< the exit status
  std::string err;     ///< everything written to standard error
  std::string result;  ///< t.bin afterwards
};

/// What check_patch finds.
struct CheckVerdict {
  ips::PatchFault fault;  ///< kNone for a whole patch
  std::size_t where;      ///< the fault's offset, or a whole patch's record count
};

/// A patch with its verdicts.
struct NamedPatch {
  const char* name;  ///< what it is, as a file name (the seed's, with ".ips")
  std::string bytes;
  ApplyVerdict apply;
  CheckVerdict check;
};

/// Every named patch.
const std::vector<NamedPatch>& named_patches();

/// The patch of that name; fails the caller's test when there is none.
const NamedPatch& named_patch(const std::string& name);

}  // namespace test_data
