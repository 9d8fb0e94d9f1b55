// Walking a patch without applying it: each named patch's verdict under the tool's rule for
// what follows "EOF", what a whole patch reaches, and a failed read that never passes for the
// patch's end.
#include "common/ips/patch_walk.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/ips/memory_source.h"
#include "tests/data/named_patches.h"
#include "tests/vtips/patch_builder.h"

namespace {

using ips::PatchFault;
using vtips_test::PatchBuilder;

ips::PatchWalk walk(const std::string& patch, ips::TailRule rule) {
  ips::MemorySource source(patch);
  return ips::walk_patch(source, rule);
}

// The tool's rule takes exactly the patches that `vtips a` applies; the release's rule (its
// verdicts are the check verdicts, patch_check_test.cc) takes no more of them.
TEST(PatchWalk, TheToolsRuleTakesWhatTheToolApplies) {
  for (const test_data::NamedPatch& patch : test_data::named_patches()) {
    SCOPED_TRACE(patch.name);
    const ips::PatchWalk tool = walk(patch.bytes, ips::TailRule::kAtMostThree);
    EXPECT_EQ(tool.fault == PatchFault::kNone, patch.apply.status == 0);
    // The rules differ only after "EOF": a cut patch is cut under both.
    if (patch.check.fault != PatchFault::kNone && patch.check.fault != PatchFault::kTrailingBytes) {
      EXPECT_EQ(tool.fault, patch.check.fault);
    }
    const ips::PatchWalk release = walk(patch.bytes, ips::TailRule::kNothingOrTruncation);
    EXPECT_EQ(release.fault, patch.check.fault);
  }
}

TEST(PatchWalk, TellsWhatAWholePatchReachesAndItsTruncation) {
  const struct {
    const char* name;
    std::string patch;
    std::uint64_t records;
    std::uint32_t reach;
    std::optional<std::uint32_t> truncation;
  } cases[] = {
      {"no record", "PATCHEOF", 0, 0, std::nullopt},
      {"the farthest record, not the last",
       PatchBuilder().regular(0x100, "abc").run(0x10, 4, 'x').end_marker().bytes(), 2, 0x103,
       std::nullopt},
      {"a run of 0 reaches its offset", PatchBuilder().run(0x200, 0, 'x').end_marker().bytes(), 1,
       0x200, std::nullopt},
      {"the largest record", PatchBuilder().run(0xFFFFFF, 0xFFFF, 'x').end_marker().bytes(), 1,
       0xFFFFFF + 0xFFFF, std::nullopt},
      {"a truncation length",
       PatchBuilder().regular(2, "A").end_marker().number(0x123456, 3).bytes(), 1, 3, 0x123456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ips::PatchWalk whole = walk(c.patch, ips::TailRule::kNothingOrTruncation);
    EXPECT_EQ(whole.fault, PatchFault::kNone);
    EXPECT_EQ(whole.records, c.records);
    EXPECT_EQ(whole.reach, c.reach);
    EXPECT_EQ(whole.truncation, c.truncation);
  }
}

// Gives the bytes until `fail_at`, then fails as a disk would.
class FailingSource : public ips::MemorySource {
 public:
  FailingSource(std::string_view bytes, std::uint64_t fail_at)
      : MemorySource(bytes), fail_at_(fail_at) {}
  int get() {
    if (position() < fail_at_) return MemorySource::get();
    failed_ = true;
    return -1;
  }
  bool skip(std::uint64_t count) {
    if (position() + count <= fail_at_) return MemorySource::skip(count);
    failed_ = true;
    return false;
  }
  int error_number() const { return failed_ ? EIO : 0; }

 private:
  std::uint64_t fail_at_;
  bool failed_ = false;
};

TEST(PatchWalk, AFailedReadIsNeverTheEndOfThePatch) {
  const std::string patch = PatchBuilder().regular(0x10, "abcdef").end_marker().bytes();
  // In the header, a record's head, its data, the end marker, or where a tail could follow.
  for (std::uint64_t fail_at = 0; fail_at <= patch.size(); ++fail_at) {
    SCOPED_TRACE(fail_at);
    FailingSource source(patch, fail_at);
    const ips::PatchWalk failed = ips::walk_patch(source, ips::TailRule::kAtMostThree);
    EXPECT_EQ(failed.fault, PatchFault::kReadFailed);
    EXPECT_EQ(failed.error_number, EIO);
  }
}

}  // namespace
