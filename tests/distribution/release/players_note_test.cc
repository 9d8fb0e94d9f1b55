// The players' note from its template in the sources: French spacing set on the text and never
// on the values, the image unit's lengths, each section for a release with or without the
// group's image, and every line within 79 columns.
#include "distribution/release/players_note.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/utf8.h"
#include "tests/support/test_support.h"

namespace {

// The no-break space that French spacing puts in.
const std::string kNbsp = "\u00A0";

// The note is built from the real template in the source tree, so these tests follow whatever that
// template says.
std::string note_for(const release::ReleaseFacts& facts) {
  const std::string text =
      test_support::read_file(std::string(SOURCE_TREE) + "/" + std::string(release::kNoteTemplate));
  std::string error;
  const std::string note = release::players_note(text, facts, error);
  EXPECT_EQ(error, "");
  return note;
}

release::ReleaseFacts facts_with_image(const std::string& name) {
  release::ReleaseFacts facts;
  facts.emulator_name = name;
  // Two sets of sums, the first with no MD5. The note takes CRC32 and SHA-1 from the first set and
  // MD5 from the second, as the expected lines below show.
  facts.images =
      release::ImageFacts{{2097152, "B23DA9A1", "", "222CDF12563530DEF36879F04A4895BFDD97C158"},
                          {2621952, "1EF31BC9", "75DE6C1DBC6F6714982CED0E25E0FF59",
                           "27116D4F99FF7D1A5145B94A8CA3D8F424906D4A"}};
  return facts;
}

void expect_lines_fit(const std::string& note) {
  std::size_t start = 0;
  for (std::size_t end; (end = note.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = note.substr(start, end - start);
    // Lines are counted in UTF-8 characters. Invalid UTF-8 counts as 999, so it fails.
    EXPECT_LE(common::utf8_character_count(line).value_or(999), 79u) << line;
  }
  // start reaches the size only when the last character is a line feed.
  EXPECT_EQ(start, note.size()) << "the note does not end with a line feed";
}

// A no-break space goes before "?", ":", ";" and "!", inside « », and between groups of three
// digits. None goes around "×", in "12 3456" where the group after the space is not three digits,
// or after the colon of a link.
TEST(PlayersNote, FrenchSpacing) {
  const struct {
    const char* text;
    std::string spaced;
  } cases[] = {
      {"Quel fichier prendre ?", "Quel fichier prendre" + kNbsp + "?"},
      {"Linux : a ; b ! c", "Linux" + kNbsp + ": a" + kNbsp + "; b" + kNbsp + "! c"},
      {"« Patcher »", "«" + kNbsp + "Patcher" + kNbsp + "»"},
      {"2 097 664 octets", "2" + kNbsp + "097" + kNbsp + "664 octets"},
      {"80 × 25", "80 × 25"},
      {"12 3456", "12 3456"},
      {"http://veltrane.example.org", "http://veltrane.example.org"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(release::french_spacing(c.text), c.spaced);
  }
  // grouped puts a no-break space every three digits from the right: 2621952 gives 2 621 952, 512
  // stays as it is, and 1000 gives 1 000.
  EXPECT_EQ(release::grouped(2621952), "2" + kNbsp + "621" + kNbsp + "952");
  EXPECT_EQ(release::grouped(512), "512");
  EXPECT_EQ(release::grouped(1000), "1" + kNbsp + "000");
}

TEST(PlayersNote, WithTheImage) {
  // The name holds the marks and digit groups that spacing would change. The file-name lines show
  // that the value goes in untouched.
  const std::string name = "Korvath ! ; « 1 234 »";
  const std::string note = note_for(facts_with_image(name));
  expect_lines_fit(note);
  for (const std::string& line : std::vector<std::string>{
           "  CRC32  B23DA9A1\n",
           "  SHA-1  222CDF12563530DEF36879F04A4895BFDD97C158\n",
           "  MD5    75DE6C1DBC6F6714982CED0E25E0FF59\n",
           "zozez.smc, avec son en-tête de copieur, fait 2" + kNbsp + "621" + kNbsp + "952 octets",
           "copieur de 512 octets (2" + kNbsp + "097" + kNbsp + "664 ou 2" + kNbsp + "097" + kNbsp +
               "152 octets)",
           // The ROM's name as the files bear it: no spacing set in it.
           "\n  " + name + ".bps\n",
           "\n  " + name + ".ips\n",
           "- Émulateur (RetroArch",
       }) {
    EXPECT_NE(note.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(note.find("cette version n'a pas de patch pour émulateur"), std::string::npos);
  EXPECT_EQ(note.find("{{"), std::string::npos);
  EXPECT_TRUE(note.starts_with("Korvath, traduction française de Veltrane\n"));
  EXPECT_TRUE(note.ends_with("Veltrane" + kNbsp + ": http://veltrane.example.org\n"));
}

// With no image sums, the note says the image was not checked, and it shows neither the sums nor
// the emulator's name.
TEST(PlayersNote, WithoutTheImage) {
  release::ReleaseFacts facts;
  facts.emulator_name = "zozez-sans-entete";
  const std::string note = note_for(facts);
  expect_lines_fit(note);
  EXPECT_NE(note.find("- Émulateur" + kNbsp + ": cette version n'a pas de patch pour émulateur."),
            std::string::npos);
  EXPECT_NE(note.find("l'image n'a pas été vérifiée"), std::string::npos);
  for (const char* absent : {"CRC32", "SHA-1", "MD5", "zozez-sans-entete", "Avec un émulateur"}) {
    EXPECT_EQ(note.find(absent), std::string::npos) << absent;
  }
}

}  // namespace
