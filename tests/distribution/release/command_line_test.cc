// The group's command line, read once by the release's first step: the patch, the options and
// "--", the sample's files, every way of writing it that is not understood; and the plan kept for
// the later steps, whatever bytes the names hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution/release/release_plan.h"

namespace {

// The sources root and the builds root that read_command_line works from. The defaults below are
// built on them: without --out the folder is "/src/release", and the sample folder lies under
// "/builds".
const release::ReleaseContext kContext{"/src", "/builds"};

// The patch is the only word that no option takes as its value, so it may stand between the
// options. Status 0 means the line was read; on a failure the message is printed.
TEST(CommandLine, ReadsThePatchAndTheOptions) {
  const release::CommandLineReading reading = release::read_command_line(
      {"--image", "krv.smc", "their.ips", "--rom-name", "Korvath (Japan)", "--out", "dist"},
      kContext);
  ASSERT_EQ(reading.status, 0) << reading.message;
  EXPECT_EQ(reading.plan.patch_name, "their.ips");
  EXPECT_EQ(reading.plan.image_name, "krv.smc");
  EXPECT_EQ(reading.plan.rom_name, "Korvath (Japan)");
  EXPECT_EQ(reading.plan.out_name, "dist");
  // With --rom-name given, the emulator's name is that ROM name.
  EXPECT_EQ(reading.plan.emulator_name(), "Korvath (Japan)");
  EXPECT_TRUE(reading.plan.has_image());
}

// After "--", a word that begins with "-" is taken as the patch name and not as an option. With no
// --out and no --rom-name, the folder falls back to sources/release and the emulator's name to a
// fixed default.
TEST(CommandLine, DefaultsAndNamesAfterTheEndOfOptions) {
  release::CommandLineReading reading = release::read_command_line({"--", "-fr.ips"}, kContext);
  ASSERT_EQ(reading.status, 0);
  EXPECT_EQ(reading.plan.patch_name, "-fr.ips");
  EXPECT_EQ(reading.plan.out_name, "/src/release");
  EXPECT_EQ(reading.plan.emulator_name(), "zozez-sans-entete");
  EXPECT_FALSE(reading.plan.has_image());

  // --sample takes no patch. The patch and the image both come from the sample folder, "/builds" +
  // "/build-release-sample/sample", and --rom-name is still read beside it.
  reading = release::read_command_line({"--sample", "--rom-name", "K"}, kContext);
  ASSERT_EQ(reading.status, 0);
  EXPECT_EQ(reading.plan.sample_dir, "/builds/build-release-sample/sample");
  EXPECT_EQ(reading.plan.patch_name, "/builds/build-release-sample/sample/zozez.ips");
  EXPECT_EQ(reading.plan.image_name, "/builds/build-release-sample/sample/krv.smc");
}

// Status 2 with the usage text is the answer to every shape the reader does not accept. These are
// no patch or two patches, an empty patch name, or one that starts with "-" and comes without
// "--". They also cover an option left without its value, --sample with a patch or with --image,
// and --image with no patch.
TEST(CommandLine, WhatIsNotUnderstoodGivesTheUsage) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"a.ips", "b.ips"},
      {""},
      {"-fr.ips"},
      {"-"},
      {"a.ips", "--image"},
      {"a.ips", "--out"},
      {"--rom-name"},
      {"--sample", "a.ips"},
      {"--sample", "--image", "krv.smc"},
      {"a.ips", "--", "b.ips"},
      {"--image", "krv.smc"},
      {"a.ips", "--addon"},
      {"a.ips", "--previous"},
      {"a.ips", "--version"},
      {"a.ips", "--dat"},
  };
  for (const std::vector<std::string>& line : lines) {
    // The trace prints the words, so a failure names the line at fault.
    SCOPED_TRACE(::testing::PrintToString(line));
    const release::CommandLineReading reading = release::read_command_line(line, kContext);
    EXPECT_EQ(reading.status, 2);
    // Only the start of the message is checked: its first three usage lines.
    EXPECT_TRUE(reading.message.starts_with(
        "usage: tools/release.sh PATCH [--image IMAGE] [--rom-name NAME] [--out DIR] [LINE...]\n"
        "       tools/release.sh --sample [--rom-name NAME] [--out DIR] [LINE...]\n"
        "LINE:  --addon \"LABEL=FILE.ips\" (up to 4)"))
        << reading.message;
  }
}

// Status 1, not 2: the line has a valid shape, but the ROM name's value is refused as soon as it
// is read. The message opens with the option and its value.
TEST(CommandLine, ARomNameIsCheckedAsItComes) {
  const release::CommandLineReading reading =
      release::read_command_line({"a.ips", "--rom-name", "nul.txt"}, kContext);
  EXPECT_EQ(reading.status, 1);
  EXPECT_TRUE(reading.message.starts_with("--rom-name nul.txt: c'est un nom que Windows"));
}

// The four release-line options mix in any order, and each list keeps the order of its own options
// on the command line.
TEST(CommandLine, ReadsTheReleaseLineInItsOrder) {
  const release::CommandLineReading reading = release::read_command_line(
      {"their.ips", "--image", "krv.smc", "--addon", "Titres d'origine=titres.ips", "--previous",
       "1.0=v1.ips", "--version", "1.2", "--addon", "a=b=c.ips", "--previous", "1.1=v1=1.ips",
       "--dat", "korvath.dat"},
      kContext);
  ASSERT_EQ(reading.status, 0) << reading.message;
  const release::ReleasePlan& plan = reading.plan;
  EXPECT_EQ(plan.version, "1.2");
  EXPECT_EQ(plan.dat_name, "korvath.dat");
  // The label ends at the first "=": a file's name may hold more.
  EXPECT_EQ(plan.add_ons, (std::vector<release::NamedFile>{{"Titres d'origine", "titres.ips"},
                                                           {"a", "b=c.ips"}}));
  EXPECT_EQ(plan.previous,
            (std::vector<release::NamedFile>{{"1.0", "v1.ips"}, {"1.1", "v1=1.ips"}}));
  EXPECT_TRUE(plan.has_line());
  // group_files follows the plan's fields, not the command line. The options came as add-on,
  // previous, add-on, previous, yet the list gives the patch, the image, both add-on files, both
  // earlier files, then the DAT.
  EXPECT_EQ(plan.group_files(),
            (std::vector<std::string>{"their.ips", "krv.smc", "titres.ips", "b=c.ips", "v1.ips",
                                      "v1=1.ips", "korvath.dat"}));
  // Without any release-line option there is no line.
  EXPECT_FALSE(release::read_command_line({"their.ips"}, kContext).plan.has_line());
}

// Each refusal here has status 1 and a message with no line feed. The cases are an add-on with no
// "=" or an empty label, an earlier version with no file, and five add-ons. Then come a label the
// message says code page 437 cannot show, a repeated label, and a malformed version. Last are an
// earlier version with no --version, or equal to this one, or given twice, and add-on, DAT or
// version options without --image.
TEST(CommandLine, TheReleaseLineIsRefusedInOneLineBeforeAnythingIsBuilt) {
  const std::vector<std::string> image = {"a.ips", "--image", "krv.smc"};
  // The patch and the image are put first, so each case fails only for the options it adds.
  const auto with = [&image](std::vector<std::string> more) {
    more.insert(more.begin(), image.begin(), image.end());
    return more;
  };
  const struct {
    std::vector<std::string> line;
    std::string says;
  } cases[] = {
      {with({"--addon", "titres.ips"}), "--addon \"titres.ips\": attendu \"LIBELLÉ=FICHIER.ips\""},
      {with({"--addon", "=titres.ips"}), "--addon \"=titres.ips\": attendu"},
      {with({"--previous", "1.0="}), "--previous \"1.0=\": attendu \"VERSION=FICHIER.ips\""},
      {with({"--addon", "A=1.ips", "--addon", "B=2.ips", "--addon", "C=3.ips", "--addon", "D=4.ips",
             "--addon", "E=5.ips"}),
       "--addon: 5 options ; une version en offre 4 au plus"},
      {with({"--addon", "Titres \u2603=t.ips"}),
       "--addon \"Titres \u2603=t.ips\": le libellé ne peut pas s'afficher : l'écran du "
       "programme d'installation n'a pas de glyphe pour « \u2603 » (caractère 8) dans la page de "
       "codes 437"},
      {with({"--addon", "Polices=a.ips", "--addon", "Polices=b.ips"}),
       "--addon \"Polices=b.ips\": le libellé « Polices » est déjà celui d'une autre option"},
      {with({"--version", "1/1"}), "--version: « 1/1 » n'est pas un numéro de version"},
      {with({"--previous", "1.0=v1.ips"}), "--previous \"1.0=v1.ips\": donnez aussi --version"},
      {with({"--version", "1.0", "--previous", "1.0=v1.ips"}),
       "--previous \"1.0=v1.ips\": 1.0 est la version de cette version-ci"},
      {with({"--version", "1.1", "--previous", "1.0=v1.ips", "--previous", "1.0=w.ips"}),
       "--previous \"1.0=w.ips\": la version 1.0 est déjà donnée"},
      {{"a.ips", "--addon", "A=1.ips"}, "--addon: donnez aussi --image"},
      {{"a.ips", "--dat", "k.dat"}, "--dat: donnez aussi --image"},
      {{"a.ips", "--version", "1.1"}, "--version: donnez aussi --image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    const release::CommandLineReading reading = release::read_command_line(c.line, kContext);
    EXPECT_EQ(reading.status, 1);
    EXPECT_TRUE(reading.message.starts_with(c.says)) << reading.message;
    EXPECT_EQ(reading.message.find('\n'), std::string::npos);
  }
}

// serialize_plan then parse_plan gives back every field, line feeds, quotes, semicolons and
// non-ASCII bytes included. sample_dir was never set, so it comes back empty.
TEST(Plan, KeptForTheLaterStepsWhateverTheNamesHold) {
  release::ReleasePlan plan;
  plan.patch_name = "with\nline feed;'\".ips";
  plan.image_name = "コルヴァス.sfc";
  plan.rom_name = "Korvath (Japan)";
  plan.out_name = "out/";
  plan.out = "/home/group/out";
  plan.made_folders = {"/home/group", "/home/group/out"};
  plan.version = "1.1";
  plan.add_ons = {{"Titres d'origine", "a=b.ips"}, {"Police", "police.ips"}};
  plan.previous = {{"1.0", "v1\n.ips"}};
  plan.dat_name = "korvath.dat";
  const std::optional<release::ReleasePlan> read =
      release::parse_plan(release::serialize_plan(plan));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->patch_name, plan.patch_name);
  EXPECT_EQ(read->image_name, plan.image_name);
  EXPECT_EQ(read->rom_name, plan.rom_name);
  EXPECT_EQ(read->out_name, plan.out_name);
  EXPECT_EQ(read->out, plan.out);
  EXPECT_EQ(read->sample_dir, "");
  EXPECT_EQ(read->made_folders, plan.made_folders);
  EXPECT_EQ(read->version, plan.version);
  EXPECT_EQ(read->add_ons, plan.add_ons);
  EXPECT_EQ(read->previous, plan.previous);
  EXPECT_EQ(read->dat_name, plan.dat_name);
  const std::string bytes = release::serialize_plan(plan);
  // A text cut by its last byte is refused whole rather than read in part.
  EXPECT_FALSE(release::parse_plan(bytes.substr(0, bytes.size() - 1)));
  // Replacing the first 20 bytes with another marker of the same length makes the plan unreadable.
  EXPECT_FALSE(release::parse_plan("zozez-release-plan-2" + bytes.substr(20)));
  EXPECT_FALSE(release::parse_plan(""));
}

}  // namespace
