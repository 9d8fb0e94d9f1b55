// A patch applied in memory gives what `vtips a` gives on a file: every named patch's result
// on the 16-byte target, and nothing for a patch that the tool refuses. (The tool and the
// in-memory apply agree on random patches too: tests/vtips/apply_random_test.cc.)
#include "common/ips/memory_apply.h"

#include <gtest/gtest.h>

#include "tests/data/named_patches.h"

namespace {

TEST(MemoryApply, EachNamedPatchGivesWhatTheToolGives) {
  for (const test_data::NamedPatch& patch : test_data::named_patches()) {
    SCOPED_TRACE(patch.name);
    const std::optional<std::string> result =
        ips::apply_in_memory(test_data::kSixteen, patch.bytes);
    if (patch.apply.status != 0) {
      EXPECT_FALSE(result) << "applied a patch that the tool refuses";
      continue;
    }
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result == patch.apply.result)
        << result->size() << " bytes, expected " << patch.apply.result.size();
  }
}

}  // namespace
