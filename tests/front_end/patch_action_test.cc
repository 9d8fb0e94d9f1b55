// The patch action in a temporary folder with the real assembled zozez.exe.
#include "front_end/installer/patch_action.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "distribution/assembly.h"
#include "front_end/core/scripted_io.h"
#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/menu.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::write_file;

const std::string kImage = read_file(SAMPLE_DIR "/krv.smc");
const std::string kTranslated = read_file(SAMPLE_DIR "/zozez_translated.smc");
const std::string kDistribution = read_file(DISTRIBUTION_FILE);

// The numbers of zozez.exe's own layout record, so that this test program
// takes the pieces out where the assembled front end would.
DistributionLayout layout_of_distribution_file() {
  const distribution::LayoutRecord record = distribution::read_layout_record(
      kDistribution, *distribution::find_layout_record(kDistribution));
  const double* v = record.values;
  return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

class PatchActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_distribution_layout(layout_of_distribution_file());
    write_file("zozez.exe", kDistribution);
  }

  // Chooses "Patcher" from the menu; returns when the menu is back and waits for a key.
  void choose_patcher() {
    keys.add("\r");
    EXPECT_THROW(run_front_end(platform), NoMoreKeys);
  }

  std::string row(int number) const { return screen.trimmed_row_text(number); }

  bool bell_rang() const { return output.text.find('\a') != std::string::npos; }

  // Files left from an earlier run, which the action must replace or delete.
  void leave_stale_outputs() {
    write_file("zozez.smc", "stale translated image");
    write_file("zozez.ips", "stale patch");
    write_file("vtips.exe", "stale tool");
  }

  void expect_stale_outputs_untouched() {
    EXPECT_EQ(read_file("zozez.smc"), "stale translated image");
    EXPECT_EQ(read_file("zozez.ips"), "stale patch");
    EXPECT_EQ(read_file("vtips.exe"), "stale tool");
  }

  test_support::CurrentFolder folder_;
  ScreenModel screen;
  ScriptedKeys keys;
  StringSink output;
  Platform platform{screen, keys, output, false};
  Texts texts = build_texts();
};

TEST_F(PatchActionTest, MakesTheTranslatedImageAndCleansUp) {
  write_file("krv.smc", kImage);
  leave_stale_outputs();
  choose_patcher();
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(read_file("krv.smc") == kImage);
  EXPECT_FALSE(file_exists("vtips.exe"));
  EXPECT_FALSE(file_exists("zozez.ips"));
  EXPECT_TRUE(read_file("zozez.exe") == kDistribution);
  // Header, an empty row, then the tool's own lines; the menu over it with entry 1 selected.
  EXPECT_EQ(row(1), "Veltrane - Traduction de Korvath");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Application de zozez.ips...");
  EXPECT_NE(screen.dump().find("\nPatch appliqué avec succès !"), std::string::npos)
      << screen.dump();
  EXPECT_EQ(screen.cell(11, 32).attribute, 0x1F);
  EXPECT_FALSE(bell_rang());
}

TEST_F(PatchActionTest, TwoRunsInARowGiveTheSameImage) {
  write_file("krv.smc", kImage);
  keys.add("\r");
  keys.add("\r");
  EXPECT_THROW(run_front_end(platform), NoMoreKeys);
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_FALSE(file_exists("vtips.exe"));
}

TEST_F(PatchActionTest, ImageOfAnotherLengthIsRefusedAndNothingIsTouched) {
  struct Case {
    const char* name;
    std::string image;
  } cases[] = {
      {"one byte short", kImage.substr(0, kImage.size() - 1)},
      {"one byte more", kImage + "x"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("krv.smc", c.image);
    leave_stale_outputs();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6),
              "La rom (krv.smc) est introuvable ou ne correspond pas au patch à appliquer. Véri");
    EXPECT_EQ(row(7).substr(0, 13), "fiez que krv.");
    expect_stale_outputs_untouched();
    EXPECT_TRUE(read_file("krv.smc") == c.image);
  }
}

TEST_F(PatchActionTest, MissingImageLeavesAnEmptyOneAndFailsTheSameWayTwice) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 23), "La rom (krv.smc) est in");
    EXPECT_EQ(read_file("krv.smc"), "");
    EXPECT_FALSE(file_exists("zozez.smc"));
  }
}

TEST_F(PatchActionTest, MissingOrTruncatedDistributionFileIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    bool present;
    size_t length;
  } cases[] = {
      {"missing", false, 0},
      {"one byte short", true, kDistribution.size() - 1},
      {"only the front end", true, static_cast<size_t>(layout_of_distribution_file().tool_base)},
  };
  write_file("krv.smc", kImage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink("zozez.exe");
    if (c.present) write_file("zozez.exe", kDistribution.substr(0, c.length));
    leave_stale_outputs();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 35), "Le fichier zozez.exe est introuvabl");
    EXPECT_EQ(file_exists("zozez.exe"), c.present) << "no empty zozez.exe may be created";
    expect_stale_outputs_untouched();
  }
}

TEST_F(PatchActionTest, ExtractedPiecesEqualTheBytesOfTheDistributionFile) {
  const DistributionLayout layout = layout_of_distribution_file();
  extract_piece(platform, texts, layout.tool_base, layout.tool_length, "vtips.exe");
  extract_piece(platform, texts, layout.patch_base, layout.patch_length, "zozez.ips");
  EXPECT_TRUE(read_file("vtips.exe") == read_file(VTIPS_PATH));
  EXPECT_TRUE(read_file("zozez.ips") == read_file(SAMPLE_DIR "/zozez.ips"));
  EXPECT_EQ(read_file("zozez.ips").size(), static_cast<size_t>(layout.patch_length));
}

}  // namespace
}  // namespace front_end
