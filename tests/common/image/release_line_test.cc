// What a release records beyond the plain translation, as the installers read it: every field
// read back as written, with the patches where the places say; nothing for a line that records
// nothing; no line from a table cut short, damaged, or whose places lie outside the piece.
#include "common/image/release_line.h"

#include <gtest/gtest.h>

namespace {

// The CRC-32 and length as given, with every SHA-1 byte set to the CRC's low byte, so distinct
// CRCs give distinct sums.
common::Checksums sums(std::uint32_t crc32, std::int64_t length) {
  common::Checksums sums{crc32, {}, length};
  sums.sha1.fill(static_cast<std::uint8_t>(crc32));
  return sums;
}

// A line with every part set. Patch places are left empty, because release_line_piece receives the
// patch bytes on their own.
common::ReleaseLine a_line() {
  common::ReleaseLine line;
  line.version = "1.1";
  line.rom_name = "Korvath (Japan)";
  line.add_ons = {{"Titres d'origine", {}}, {"Police \x82l\x82gante", {}}};
  // Four results for two add-ons, one per subset of them; the test below takes five add-ons with
  // 2^5 = 32 results.
  line.combinations = {sums(1, 100), sums(2, 100), sums(3, 101), sums(4, 101)};
  line.earlier = {{"1.0", std::string(common::kCopierHeaderLength, '\x40'), sums(5, 99), {}}};
  line.known_dumps = {{"Korvath (Japan)", 0x11111111}, {"Korvath (Japan) (Rev 1)", 0x22222222}};
  return line;
}

TEST(ReleaseLine, ReadBackAsWrittenWithItsPatches) {
  const std::vector<std::string> add_ons = {"PATCH-one-EOF", "PATCH-two-EOF"};
  const std::vector<std::string> updates = {"PATCH-update-EOF"};
  // The piece is a table followed by the patch bytes. release_line_table_length reads the table's
  // length from the piece's head.
  const std::string piece = common::release_line_piece(a_line(), add_ons, updates);
  const std::optional<std::uint64_t> table = common::release_line_table_length(piece);
  ASSERT_TRUE(table);
  const std::optional<common::ReleaseLine> line =
      common::read_release_line(std::string_view(piece).substr(0, *table), piece.size());
  ASSERT_TRUE(line);
  const common::ReleaseLine expected = a_line();
  EXPECT_EQ(line->version, expected.version);
  EXPECT_EQ(line->rom_name, expected.rom_name);
  ASSERT_EQ(line->add_ons.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(line->add_ons[i].label, expected.add_ons[i].label);
    // A patch place is an offset and a length into the whole piece, so substr on the piece gives
    // back each patch as it was given.
    EXPECT_EQ(piece.substr(line->add_ons[i].patch.offset, line->add_ons[i].patch.length),
              add_ons[i]);
  }
  ASSERT_EQ(line->combinations.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // same_checksums compares all three figures.
    EXPECT_TRUE(common::same_checksums(line->combinations[i], expected.combinations[i])) << i;
  }
  ASSERT_EQ(line->earlier.size(), 1u);
  EXPECT_EQ(line->earlier[0].version, "1.0");
  EXPECT_EQ(line->earlier[0].header, expected.earlier[0].header);
  EXPECT_TRUE(common::same_checksums(line->earlier[0].data, expected.earlier[0].data));
  EXPECT_EQ(piece.substr(line->earlier[0].update.offset, line->earlier[0].update.length),
            updates[0]);
  ASSERT_EQ(line->known_dumps.size(), 2u);
  EXPECT_EQ(line->known_dumps[1].name, "Korvath (Japan) (Rev 1)");
  EXPECT_EQ(line->known_dumps[1].crc32, 0x22222222u);
}

TEST(ReleaseLine, NothingMoreGivesNoPiece) {
  common::ReleaseLine nothing;
  nothing.combinations = {sums(1, 100)};
  // A line holding only its one combination records nothing beyond the plain translation, so the
  // piece is empty.
  EXPECT_EQ(common::release_line_piece(nothing, {}, {}), "");
  const std::optional<common::ReleaseLine> read = common::read_release_line("", 0);
  ASSERT_TRUE(read);
  // Reading an empty table from a zero-length piece gives an empty line, not a failure.
  EXPECT_TRUE(read->empty());
}

TEST(ReleaseLine, ADamagedTableIsNoLine) {
  const std::string piece = common::release_line_piece(a_line(), {"PATCH-one-EOF", "PATCH-two-EOF"},
                                                       {"PATCH-update-EOF"});
  const std::size_t table = *common::release_line_table_length(piece);
  const std::string_view whole(piece.data(), table);
  // A table short by one byte is refused.
  EXPECT_FALSE(common::read_release_line(whole.substr(0, table - 1), piece.size())) << "cut";
  // A piece size equal to the table's length puts every patch place outside the piece.
  EXPECT_FALSE(common::read_release_line(whole, table)) << "its patches cut away";
  // A different 13-byte tag in front of the rest leaves no readable table length.
  EXPECT_FALSE(common::release_line_table_length("ZOZEZ-LINE-v2" + piece.substr(13)));
  // A piece shorter than kReleaseLineHead has no table length to read.
  EXPECT_FALSE(common::release_line_table_length(piece.substr(0, common::kReleaseLineHead - 1)));
  // Five add-ons are more than a release offers; two without their four results are not whole.
  common::ReleaseLine too_many = a_line();
  // resize adds three default add-ons. The 32 results match the five add-ons, so only the count of
  // add-ons makes the line unreadable.
  too_many.add_ons.resize(5);
  too_many.combinations.resize(32);
  const std::string five =
      common::release_line_piece(too_many, std::vector<std::string>(5, "P"), {"U"});
  EXPECT_FALSE(common::read_release_line(
      std::string_view(five).substr(0, *common::release_line_table_length(five)), five.size()));
  common::ReleaseLine short_of_results = a_line();
  // Three results for two add-ons, one short of four.
  short_of_results.combinations.resize(3);
  const std::string three = common::release_line_piece(short_of_results, {"P", "Q"}, {"U"});
  EXPECT_FALSE(common::read_release_line(
      std::string_view(three).substr(0, *common::release_line_table_length(three)), three.size()));
}

}  // namespace
