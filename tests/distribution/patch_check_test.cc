// The check that a patch is whole before it is shipped: every way a patch can be
// cut or carry stray bytes, with where it is reported, and the French line that says so.
#include "distribution/patch_check.h"

#include <gtest/gtest.h>

#include "tests/data/named_patches.h"

namespace {

using ips::PatchFault;
using ips::PatchWalk;

// Every named patch: the fault found and where it lies, or a whole patch's record count.
TEST(PatchCheck, FindsEachFaultAndWhereItLies) {
  for (const test_data::NamedPatch& patch : test_data::named_patches()) {
    SCOPED_TRACE(patch.name);
    const PatchWalk check = distribution::check_patch(patch.bytes);
    EXPECT_EQ(check.fault, patch.check.fault);
    EXPECT_EQ(check.fault == PatchFault::kNone ? check.records : check.offset, patch.check.where);
  }
}

TEST(PatchCheck, CountsTheBytesAfterTheEndMarker) {
  for (const size_t extra : {1, 2, 4, 100}) {
    const PatchWalk check = distribution::check_patch("PATCHEOF" + std::string(extra, '\0'));
    EXPECT_EQ(check.fault, PatchFault::kTrailingBytes);
    EXPECT_EQ(check.trailing_bytes, extra);
  }
}

TEST(PatchCheck, SaysInOneLineWhatIsWrongAndWhere) {
  const struct {
    PatchWalk check;
    const char* line;
  } cases[] = {
      {{.fault = PatchFault::kNone, .offset = 0, .trailing_bytes = 0, .records = 3}, ""},
      {{.fault = PatchFault::kNotAPatch, .offset = 0, .trailing_bytes = 0, .records = 0},
       "cut.ips: ce n'est pas un patch IPS (il ne commence pas par \"PATCH\")"},
      {{.fault = PatchFault::kNoEndMarker, .offset = 0x1F3A2, .trailing_bytes = 0, .records = 0},
       "cut.ips: le patch s'arrête avant sa marque de fin \"EOF\" (offset 0x1F3A2)"},
      {{.fault = PatchFault::kCutRecordHead, .offset = 0x1F3A2, .trailing_bytes = 0, .records = 0},
       "cut.ips: le patch s'arrête au milieu d'un enregistrement (offset 0x1F3A2)"},
      {{.fault = PatchFault::kCutRecordData, .offset = 0x1F3A2, .trailing_bytes = 0, .records = 0},
       "cut.ips: le patch s'arrête au milieu des données d'un enregistrement (offset 0x1F3A2)"},
      {{.fault = PatchFault::kCutRun, .offset = 0x1F3A2, .trailing_bytes = 0, .records = 0},
       "cut.ips: le patch s'arrête au milieu d'un enregistrement de répétition (offset 0x1F3A2)"},
      {{.fault = PatchFault::kTrailingBytes, .offset = 0xA, .trailing_bytes = 1, .records = 0},
       "cut.ips: 1 octet après la marque de fin \"EOF\" (offset 0xA) : il n'en faut aucun, ou "
       "exactement 3 pour une longueur de troncature"},
      {{.fault = PatchFault::kTrailingBytes, .offset = 0xA, .trailing_bytes = 4, .records = 0},
       "cut.ips: 4 octets après la marque de fin \"EOF\" (offset 0xA) : il n'en faut aucun, ou "
       "exactement 3 pour une longueur de troncature"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(distribution::describe_patch_fault("cut.ips", c.check), c.line);
  }
}

}  // namespace
