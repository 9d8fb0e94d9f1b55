// The check that a patch is whole before it is shipped: every way a patch can be
// cut or carry stray bytes, with where it is reported, and the French line that says so.
#include "distribution/patch_check.h"

#include <gtest/gtest.h>

#include "tests/vtips/patch_builder.h"

namespace {

using distribution::PatchCheck;
using distribution::PatchFault;
using vtips_test::PatchBuilder;

// Header at 0, a regular record at 5 (8 bytes), a run record at 13 (8 bytes), "EOF" at 21.
std::string two_records() {
  return PatchBuilder().regular(0x10, "\x01\x02\x03").run(0x100, 0x20, 0xFF).bytes();
}

struct Case {
  const char* name;
  std::string patch;
  PatchFault fault;
  size_t offset;  // where the fault lies; for a whole patch, its record count
};

TEST(PatchCheck, FindsEachFaultAndWhereItLies) {
  const Case cases[] = {
      {"whole, no truncation", two_records() + "EOF", PatchFault::kNone, 2},
      {"whole, with truncation", two_records() + "EOF" + std::string("\x00\x02\x00", 3),
       PatchFault::kNone, 2},
      {"header and end marker only", "PATCHEOF", PatchFault::kNone, 0},
      {"data that reads EOF", PatchBuilder().regular(7, "EOF").end_marker().bytes(),
       PatchFault::kNone, 1},
      {"a record at 0x454F45", PatchBuilder().regular(0x454F45, "ab").end_marker().bytes(),
       PatchFault::kNone, 1},
      {"header only", "PATCH", PatchFault::kNoEndMarker, 5},
      {"ends between records", two_records(), PatchFault::kNoEndMarker, 21},
      {"cut in an offset", two_records() + std::string("\x00\x01", 2), PatchFault::kCutRecordHead,
       21},
      {"cut in an end marker", "PATCHEO", PatchFault::kCutRecordHead, 5},
      {"cut in a size", two_records() + std::string("\x00\x01\x00\x00", 4),
       PatchFault::kCutRecordHead, 21},
      {"cut in data", two_records() + std::string("\x00\x01\x00\x00\x04", 5) + "abc",
       PatchFault::kCutRecordData, 21},
      {"cut after a record's head", PatchBuilder().number(0x20, 3).number(1, 2).bytes(),
       PatchFault::kCutRecordData, 5},
      {"cut in a run's count", two_records() + std::string("\x00\x01\x00\x00\x00\x00", 6),
       PatchFault::kCutRun, 21},
      {"cut before a run's value", PatchBuilder().number(0, 3).number(0, 2).number(9, 2).bytes(),
       PatchFault::kCutRun, 5},
      {"one byte after the end marker", two_records() + "EOF" + "x", PatchFault::kBadTruncationTail,
       24},
      {"two bytes after the end marker", two_records() + "EOF" + "xy",
       PatchFault::kBadTruncationTail, 24},
      {"bytes after the truncation length", two_records() + "EOF" + "xyz" + "!",
       PatchFault::kBadTruncationTail, 24},
      {"records after the end marker", "PATCHEOF" + two_records().substr(5) + "EOF",
       PatchFault::kBadTruncationTail, 8},
      {"empty file", "", PatchFault::kNotAPatch, 0},
      {"shorter than a header", "PATC", PatchFault::kNotAPatch, 0},
      {"lower-case header", "patchEOF", PatchFault::kNotAPatch, 0},
      {"not a patch at all",
       "\x7F"
       "ELF\x02\x01\x01",
       PatchFault::kNotAPatch, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PatchCheck check = distribution::check_patch(c.patch);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(c.fault == PatchFault::kNone ? check.records : check.offset, c.offset);
  }
}

TEST(PatchCheck, CountsTheBytesAfterTheEndMarker) {
  for (const size_t extra : {1, 2, 4, 100}) {
    const PatchCheck check = distribution::check_patch("PATCHEOF" + std::string(extra, '\0'));
    EXPECT_EQ(check.fault, PatchFault::kBadTruncationTail);
    EXPECT_EQ(check.extra_bytes, extra);
  }
}

TEST(PatchCheck, SaysInOneLineWhatIsWrongAndWhere) {
  const struct {
    PatchCheck check;
    const char* line;
  } cases[] = {
      {{PatchFault::kNone, 0, 0, 3}, ""},
      {{PatchFault::kNotAPatch, 0, 0, 0},
       "cut.ips: ce n'est pas un patch IPS (il ne commence pas par \"PATCH\")"},
      {{PatchFault::kNoEndMarker, 0x1F3A2, 0, 0},
       "cut.ips: le patch s'arrête avant sa marque de fin \"EOF\" (offset 0x1F3A2)"},
      {{PatchFault::kCutRecordHead, 0x1F3A2, 0, 0},
       "cut.ips: le patch s'arrête au milieu d'un enregistrement (offset 0x1F3A2)"},
      {{PatchFault::kCutRecordData, 0x1F3A2, 0, 0},
       "cut.ips: le patch s'arrête au milieu des données d'un enregistrement (offset 0x1F3A2)"},
      {{PatchFault::kCutRun, 0x1F3A2, 0, 0},
       "cut.ips: le patch s'arrête au milieu d'un enregistrement de répétition (offset 0x1F3A2)"},
      {{PatchFault::kBadTruncationTail, 0xA, 1, 0},
       "cut.ips: 1 octet après la marque de fin \"EOF\" (offset 0xA) : il n'en faut aucun, ou "
       "exactement 3 pour une longueur de troncature"},
      {{PatchFault::kBadTruncationTail, 0xA, 4, 0},
       "cut.ips: 4 octets après la marque de fin \"EOF\" (offset 0xA) : il n'en faut aucun, ou "
       "exactement 3 pour une longueur de troncature"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(distribution::describe_patch_fault("cut.ips", c.check), c.line);
  }
}

}  // namespace
