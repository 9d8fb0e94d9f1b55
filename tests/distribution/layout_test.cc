// The assembled zozez.exe: its pieces one behind the other, and the front end's
// layout record equal to where they really lie.
#include <gtest/gtest.h>

#include "distribution/assembly.h"
#include "tests/support/test_support.h"

namespace {

using distribution::LayoutRecord;

// The built file and the three pieces it was assembled from, read from paths the build supplies.
struct Assembled {
  std::string file = test_support::read_file(DISTRIBUTION_FILE);
  std::string front_end = test_support::read_file(FRONT_END_PATH);
  std::string tool = test_support::read_file(VTIPS_PATH);
  std::string patch = test_support::read_file(PATCH_PATH);
};

// Byte j of piece = byte base + j of the file, for j from 0 to length - 1.
std::string extract(const std::string& file, double base, double length) {
  // The record holds its numbers as doubles, so they are cast to sizes here; a fraction would be
  // cut off.
  return file.substr(static_cast<size_t>(base), static_cast<size_t>(length));
}

TEST(DistributionFile, LayoutRecordNumbersEqualTheRealLayout) {
  const Assembled a;
  // Only the front end's span is searched, so bytes in the tool or patch that look like a marker
  // cannot be taken for the record.
  const std::optional<size_t> at =
      distribution::find_layout_record(a.file.substr(0, a.front_end.size()));
  ASSERT_TRUE(at.has_value()) << "no single layout record in the front end's piece";
  const LayoutRecord record = distribution::read_layout_record(a.file, *at);
  EXPECT_EQ(record.values[distribution::kCounterStart], 0);
  EXPECT_EQ(record.values[distribution::kStep], 1);
  // The pieces lie back to back: for a front end of 1000 bytes and a tool of 5000, the tool starts
  // at 1000 and the patch at 6000.
  EXPECT_EQ(record.values[distribution::kToolBase], a.front_end.size());
  EXPECT_EQ(record.values[distribution::kToolLength], a.tool.size());
  EXPECT_EQ(record.values[distribution::kPatchBase],
            record.values[distribution::kToolBase] + record.values[distribution::kToolLength]);
  EXPECT_EQ(record.values[distribution::kPatchLength], a.patch.size());
  // The patch's end must equal the file's end; any extra byte after it makes the record disagree
  // with the file.
  EXPECT_EQ(record.values[distribution::kPatchBase] + record.values[distribution::kPatchLength],
            a.file.size())
      << "nothing may follow the patch";
}

TEST(DistributionFile, PiecesStandOneBehindTheOther) {
  const Assembled a;
  const LayoutRecord record =
      distribution::read_layout_record(a.file, *distribution::find_layout_record(a.file));
  const double tool_base = record.values[distribution::kToolBase];
  const double patch_base = record.values[distribution::kPatchBase];
  // The tool's program file starts there: an ELF file on Linux, a PE file ("MZ") on Windows.
  const std::string tool_start = a.file.substr(static_cast<size_t>(tool_base), 4);
  EXPECT_TRUE(tool_start ==
                  "\x7F"
                  "ELF" ||
              tool_start.substr(0, 2) == "MZ")
      << tool_start;
  // An IPS patch starts with "PATCH" and, with no truncation length, ends with "EOF".
  EXPECT_EQ(a.file.substr(static_cast<size_t>(patch_base), 5), "PATCH");
  EXPECT_EQ(a.file.substr(a.file.size() - 3), "EOF");
  EXPECT_TRUE(extract(a.file, tool_base, record.values[distribution::kToolLength]) == a.tool);
  EXPECT_TRUE(extract(a.file, patch_base, record.values[distribution::kPatchLength]) == a.patch);
  // The front end's piece is the program with only its record filled in.
  std::string front_end_piece = a.file.substr(0, a.front_end.size());
  std::string original = a.front_end;
  const size_t at = *distribution::find_layout_record(original);
  // The record's bytes are cut from both at the same offset; what is left must match byte for
  // byte, so assembly changed nothing but the record.
  front_end_piece.erase(at, sizeof(LayoutRecord));
  original.erase(at, sizeof(LayoutRecord));
  EXPECT_TRUE(front_end_piece == original);
}

TEST(DistributionFile, AssemblyRefusesAFrontEndWithoutASingleRecord) {
  const std::string marker(distribution::kLayoutMarker, sizeof distribution::kLayoutMarker);
  // A blank record: the marker, then zeros up to the record's size.
  const std::string record_bytes = marker + std::string(sizeof(LayoutRecord) - marker.size(), '\0');
  // No marker and two markers are both refused with an empty result.
  EXPECT_EQ(distribution::assemble("no record here", "tool", "PATCHEOF"), "");
  EXPECT_EQ(distribution::assemble(record_bytes + record_bytes, "tool", "PATCHEOF"), "");
  const std::string assembled =
      distribution::assemble("head" + record_bytes + "tail", "tool", "PATCHEOF");
  // "head" 4 + record + "tail" 4 + "tool" 4 + "PATCHEOF" 8: the pieces are joined with nothing
  // between them.
  ASSERT_EQ(assembled.size(), 4 + record_bytes.size() + 4 + 4 + 8);
  const LayoutRecord record = distribution::read_layout_record(assembled, 4);
  // The tool starts where the front end ends: 4 + the record's size + 4.
  EXPECT_EQ(record.values[distribution::kToolBase], 4 + record_bytes.size() + 4);
  EXPECT_EQ(record.values[distribution::kPatchLength], 8);
}

}  // namespace
