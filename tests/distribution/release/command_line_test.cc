// The group's command line, read once by the release's first step: the patch, the options and
// "--", the sample's files, every way of writing it that is not understood; and the plan kept for
// the later steps, whatever bytes the names hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution/release/release_plan.h"

namespace {

const release::ReleaseContext kContext{"/src", "/builds"};

TEST(CommandLine, ReadsThePatchAndTheOptions) {
  const release::CommandLineReading reading = release::read_command_line(
      {"--image", "krv.smc", "their.ips", "--rom-name", "Korvath (Japan)", "--out", "dist"},
      kContext);
  ASSERT_EQ(reading.status, 0) << reading.message;
  EXPECT_EQ(reading.plan.patch_name, "their.ips");
  EXPECT_EQ(reading.plan.image_name, "krv.smc");
  EXPECT_EQ(reading.plan.rom_name, "Korvath (Japan)");
  EXPECT_EQ(reading.plan.out_name, "dist");
  EXPECT_EQ(reading.plan.emulator_name(), "Korvath (Japan)");
  EXPECT_TRUE(reading.plan.has_image());
}

TEST(CommandLine, DefaultsAndNamesAfterTheEndOfOptions) {
  release::CommandLineReading reading = release::read_command_line({"--", "-fr.ips"}, kContext);
  ASSERT_EQ(reading.status, 0);
  EXPECT_EQ(reading.plan.patch_name, "-fr.ips");
  EXPECT_EQ(reading.plan.out_name, "/src/release");
  EXPECT_EQ(reading.plan.emulator_name(), "zozez-sans-entete");
  EXPECT_FALSE(reading.plan.has_image());

  reading = release::read_command_line({"--sample", "--rom-name", "K"}, kContext);
  ASSERT_EQ(reading.status, 0);
  EXPECT_EQ(reading.plan.sample_dir, "/builds/build-release-sample/sample");
  EXPECT_EQ(reading.plan.patch_name, "/builds/build-release-sample/sample/zozez.ips");
  EXPECT_EQ(reading.plan.image_name, "/builds/build-release-sample/sample/krv.smc");
}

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
  };
  for (const std::vector<std::string>& line : lines) {
    SCOPED_TRACE(::testing::PrintToString(line));
    const release::CommandLineReading reading = release::read_command_line(line, kContext);
    EXPECT_EQ(reading.status, 2);
    EXPECT_EQ(reading.message,
              "usage: tools/release.sh PATCH [--image IMAGE] [--rom-name NAME] [--out DIR]\n"
              "       tools/release.sh --sample [--rom-name NAME] [--out DIR]");
  }
}

TEST(CommandLine, ARomNameIsCheckedAsItComes) {
  const release::CommandLineReading reading =
      release::read_command_line({"a.ips", "--rom-name", "nul.txt"}, kContext);
  EXPECT_EQ(reading.status, 1);
  EXPECT_TRUE(reading.message.starts_with("--rom-name nul.txt: c'est un nom que Windows"));
}

TEST(Plan, KeptForTheLaterStepsWhateverTheNamesHold) {
  release::ReleasePlan plan;
  plan.patch_name = "with\nline feed;'\".ips";
  plan.image_name = "コルヴァス.sfc";
  plan.rom_name = "Korvath (Japan)";
  plan.out_name = "out/";
  plan.out = "/home/group/out";
  plan.made_folders = {"/home/group", "/home/group/out"};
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
  const std::string bytes = release::serialize_plan(plan);
  EXPECT_FALSE(release::parse_plan(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(release::parse_plan("zozez-release-plan-2" + bytes.substr(20)));
  EXPECT_FALSE(release::parse_plan(""));
}

}  // namespace
