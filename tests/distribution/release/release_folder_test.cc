// The release folder, checked before anything is built: where it may be, and what of it the
// release owns by its record. A group's file, a link, a changed file under an item's name are
// not the release's; a folder on an item's way that is a link or a file stops it.
#include "distribution/release/release_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "distribution/release/digests.h"
#include "distribution/release/folder_access.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::write_file;

// An item as the record keeps it: its name, size and SHA-256 in hex.
release::RecordedItem recorded(const std::string& name, const std::string& bytes) {
  return {name, bytes.size(), release::sha256_hex(bytes)};
}

class ReleaseFolderTest : public ::testing::Test {
 protected:
  // Two items are recorded as they stand in out, and notes.txt is not. The record is written under
  // kRecordName.
  void SetUp() override {
    out_ = dir_.file("out");
    fs::create_directories(out_ + "/linux");
    write_file(out_ + "/linux/zozez.exe", "installer");
    write_file(out_ + "/zozez.ips", "patch");
    write_file(out_ + "/notes.txt", "the group's own");
    record_ = {recorded("linux/zozez.exe", "installer"), recorded("zozez.ips", "patch")};
    write_file(out_ + "/" + std::string(release::kRecordName), release::format_record(record_));
  }

  // Opens out relative to the current folder. The descriptor closes with the UniqueFd.
  release::UniqueFd open_out() const { return release::open_folder(AT_FDCWD, out_); }

  test_support::TempDir dir_;
  std::string out_;
  std::vector<release::RecordedItem> record_;
};

// look_at_item gives kOwn for a file that matches its record's size and sum, and kAbsent when
// nothing stands at the name or on its way. It gives kForeign for an unrecorded file, a file
// changed since it was published, or a link, whatever the link leads to. It gives kBlocked when a
// folder on the way is a link: windows leads elsewhere, so windows/zozez.exe is blocked even
// though the file there matches.
TEST_F(ReleaseFolderTest, WhatStandsAtEachName) {
  fs::create_directory(dir_.file("elsewhere"));
  write_file(dir_.file("elsewhere/zozez.exe"), "installer");
  fs::create_directory_symlink(dir_.file("elsewhere"), out_ + "/windows");
  // A link to a file that holds just what the release published under that name.
  write_file(dir_.file("elsewhere/note"), "note");
  fs::create_symlink(dir_.file("elsewhere/note"), out_ + "/LISEZMOI.txt");
  record_.push_back(recorded("LISEZMOI.txt", "note"));
  write_file(out_ + "/SHA256SUMS", "changed");
  record_.push_back(recorded("SHA256SUMS", "as published"));
  const release::UniqueFd out = open_out();
  const struct {
    const char* name;
    release::ItemState state;
  } cases[] = {
      {"linux/zozez.exe", release::ItemState::kOwn},
      {"zozez.ips", release::ItemState::kOwn},
      {"zozez.html", release::ItemState::kAbsent},
      {"notes.txt", release::ItemState::kForeign},
      {"SHA256SUMS", release::ItemState::kForeign},    // changed since it was published
      {"LISEZMOI.txt", release::ItemState::kForeign},  // a link, whatever it leads to
      {"windows/zozez.exe", release::ItemState::kBlocked},
      {"macos/zozez.exe", release::ItemState::kAbsent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(release::look_at_item(out.get(), c.name, record_), c.state);
  }
}

// describe_obstacles gives one line per obstacle, prefixed with the folder's name "out". The
// dangling link windows stops the Windows installer, and the unrecorded LISEZMOI.txt stops the
// note. The two items the release owns give no line.
TEST_F(ReleaseFolderTest, EachObstacleInOneLine) {
  fs::create_symlink(dir_.file("nowhere"), out_ + "/windows");
  write_file(out_ + "/LISEZMOI.txt", "the group's note");
  const release::UniqueFd out = open_out();
  const std::vector<release::ReleaseItem> items = {
      {"linux/zozez.exe", release::ItemRole::kLinuxInstaller},
      {"windows/zozez.exe", release::ItemRole::kWindowsInstaller},
      {"zozez.ips", release::ItemRole::kPatch},
      {"LISEZMOI.txt", release::ItemRole::kNote},
  };
  const release::RecordReading record = release::read_record(out.get());
  // The record was read as the release's, so the items it lists can count as owned.
  ASSERT_TRUE(record.trusted);
  EXPECT_EQ(release::describe_obstacles(out.get(), "out", items, record),
            (std::vector<std::string>{
                "out/windows: la version y mettrait windows/zozez.exe, mais ce n'est pas un "
                "dossier (c'est un lien ou un fichier) ; déplacez-le hors du dossier",
                "out/LISEZMOI.txt: la version remplacerait ce fichier, qu'elle n'a pas publié ; "
                "déplacez-le hors du dossier"}));
}

// The record's name may hold plain text or a link to a well-formed record. Either way the reading
// is not trusted and lists no item. describe_obstacles then gives two lines, the first of them
// about the record file.
TEST_F(ReleaseFolderTest, AFileThatIsNoRecordUnderItsNameTrustsNothing) {
  const std::string record = out_ + "/" + std::string(release::kRecordName);
  for (const bool as_link : {false, true}) {
    SCOPED_TRACE(as_link);
    fs::remove(record);
    if (as_link) {
      write_file(dir_.file("record"), release::format_record(record_));
      fs::create_symlink(dir_.file("record"), record);
    } else {
      write_file(record, "the group's notes\n");
    }
    const release::UniqueFd out = open_out();
    const release::RecordReading reading = release::read_record(out.get());
    EXPECT_FALSE(reading.trusted);
    EXPECT_TRUE(reading.items.empty());
    const std::vector<std::string> lines = release::describe_obstacles(
        out.get(), "out", {{"zozez.ips", release::ItemRole::kPatch}}, reading);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "out/.zozez-release-items: ce n'est pas le registre que la version tient de ce "
              "qu'elle publie ici ; déplacez-le hors du dossier");
  }
}

// settle_out_folder gives "" and leaves plan.out an existing folder, or it gives one line. Any
// place inside the sources is refused except under sources/release. A trailing slash changes
// nothing, and "release/.." leads back out, so it is refused. A folder not yet made inside the
// sources is refused without being made. A file is refused, and a missing folder outside the
// sources is made.
TEST_F(ReleaseFolderTest, WhereTheReleaseFolderMayBe) {
  const std::string sources = dir_.file("sources");
  fs::create_directories(sources + "/front_end/page");
  write_file(sources + "/front_end/page/zozez.html", "template");
  write_file(dir_.file("a-file"), "");
  const release::ReleaseContext context{sources, dir_.file("builds")};
  const std::string in_sources = ": ce dossier est dans les sources du projet (" + sources +
                                 "), que la version ne touche pas ; choisissez-en un autre, ou "
                                 "release/";
  const struct {
    std::string out;
    std::string line;
  } cases[] = {
      {sources + "/front_end/page", sources + "/front_end/page" + in_sources},
      {sources + "/front_end/page/", sources + "/front_end/page/" + in_sources},
      {sources, sources + in_sources},
      {sources + "/new/folder", sources + "/new/folder" + in_sources},
      {sources + "/release/../front_end", sources + "/release/../front_end" + in_sources},
      {sources + "/release", ""},
      {sources + "/release/1.1", ""},
      {dir_.file("a-file"), dir_.file("a-file") + ": ce n'est pas un dossier"},
      {dir_.file("made/for/it"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    release::ReleasePlan plan;
    plan.out_name = c.out;
    EXPECT_EQ(release::settle_out_folder(plan, context), c.line);
    if (c.line.empty()) {
      EXPECT_TRUE(fs::is_directory(plan.out));
    }
  }
  // The refused folder under the sources was never made, and the template there is untouched.
  EXPECT_FALSE(fs::exists(sources + "/new"));
  EXPECT_EQ(test_support::read_file(sources + "/front_end/page/zozez.html"), "template");
}

// made_folders lists each folder that was made, outermost first. The staging folder is made beside
// out, in a/b, under a name that is_staging_folder_name accepts.
TEST_F(ReleaseFolderTest, FoldersMadeForTheReleaseGoWhenEmpty) {
  release::ReleasePlan plan;
  plan.out_name = dir_.file("a/b/out");
  ASSERT_EQ(release::settle_out_folder(plan, {dir_.file("sources"), dir_.file("builds")}), "");
  EXPECT_EQ(plan.made_folders,
            (std::vector<std::string>{dir_.file("a"), dir_.file("a/b"), dir_.file("a/b/out")}));
  std::string staging;
  ASSERT_EQ(release::make_staging_folder(plan, staging), "");
  EXPECT_EQ(fs::path(staging).parent_path(), fs::path(dir_.file("a/b")));
  EXPECT_TRUE(release::is_staging_folder_name(fs::path(staging).filename().string()));
  fs::remove(staging);
  write_file(dir_.file("a/b/the group's"), "");
  // Only empty folders go. out is removed, but a/b holds the group's file, so a/b stays and so
  // does a.
  release::remove_made_folders(plan.made_folders);
  EXPECT_FALSE(fs::exists(dir_.file("a/b/out")));
  EXPECT_TRUE(fs::exists(dir_.file("a/b/the group's")));
}

// describe_input_in_folder refuses an input that stands in the release folder under an item's
// name, since publishing would replace it.
TEST_F(ReleaseFolderTest, AnInputThatTheReleaseWouldReplace) {
  release::ReleasePlan plan;
  plan.patch_name = out_ + "/zozez.ips";
  const release::UniqueFd out = open_out();
  const release::RecordReading record = release::read_record(out.get());
  const std::vector<release::ReleaseItem> items = {{"zozez.ips", release::ItemRole::kPatch}};
  EXPECT_EQ(release::describe_input_in_folder(plan, out.get(), items, record),
            out_ +
                "/zozez.ips: ce fichier est dans le dossier de la version, qui le remplace ; "
                "copiez-le ailleurs");
  // A second name for the same file is the same file.
  ASSERT_EQ(::link((out_ + "/linux/zozez.exe").c_str(), dir_.file("copy.exe").c_str()), 0);
  plan.patch_name = dir_.file("copy.exe");
  // copy.exe lies outside the folder, but it is a hard link to a recorded file inside it, so it is
  // still refused.
  EXPECT_NE(release::describe_input_in_folder(plan, out.get(), items, record), "");
  // notes.txt is in the folder but is not the release's, so it gives no line.
  plan.patch_name = out_ + "/notes.txt";
  EXPECT_EQ(release::describe_input_in_folder(plan, out.get(), items, record), "");
}

}  // namespace
