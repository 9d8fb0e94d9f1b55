// The publication: the new items come in, the earlier ones that are not published again go, and
// the record lists exactly what is published; the group's files, a link and what it leads to,
// and an earlier item that the group changed stay as they are. An obstacle found at the last
// moment changes nothing.
#include "distribution/release/publication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "distribution/release/digests.h"
#include "distribution/release/release_record.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

// The out folder sits in a temporary folder. The staging folder, with its linux subfolder, is a
// sibling of it.
class PublicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan_.out_name = "out";
    plan_.out = dir_.file("out");
    staging_ = dir_.file(".out.new.abcdef");
    fs::create_directories(plan_.out);
    fs::create_directories(staging_ + "/linux");
  }

  void stage(const std::string& name, const std::string& bytes) {
    write_file(staging_ + "/" + name, bytes);
    // Items keep the order in which they are staged, and the record later lists them in that
    // order.
    items_.push_back({name, release::ItemRole::kPatch});
  }

  // An earlier release's file, as its record lists it.
  void publish_earlier(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(plan_.out + "/" + name).parent_path());
    write_file(plan_.out + "/" + name, bytes);
    // Each earlier item is recorded with its size and SHA-256. The record is written again with
    // every earlier item so far.
    earlier_.push_back({name, bytes.size(), release::sha256_hex(bytes)});
    write_file(record_path(), release::format_record(earlier_));
  }

  std::string record_path() const { return plan_.out + "/" + std::string(release::kRecordName); }

  test_support::TempDir dir_;
  release::ReleasePlan plan_;
  std::string staging_;
  std::vector<release::ReleaseItem> items_;
  std::vector<release::RecordedItem> earlier_;
};

// publish returns its obstacle lines, and an empty list means it published. "Old (Japan).bps" is
// recorded and not staged again, so it goes. "Changed (Japan).ips" no longer matches its record,
// so it stays as the group's file. Unrecorded files, the link and its target stay too. A list of
// sums that names the group's files does not make them the release's.
TEST_F(PublicationTest, OwnsOnlyWhatItPublished) {
  publish_earlier("zozez.ips", "old patch");
  publish_earlier("Old (Japan).bps", "old bps");
  publish_earlier("Changed (Japan).ips", "as published");
  write_file(plan_.out + "/Changed (Japan).ips", "changed by the group");
  write_file(plan_.out + "/notes-version.txt", "1.0");
  fs::create_directory(dir_.file("elsewhere"));
  write_file(dir_.file("elsewhere/old.zip"), "zip");
  fs::create_directory_symlink(dir_.file("elsewhere"), plan_.out + "/archive");
  // A list that names the group's files, in a file that the release did not publish.
  write_file(plan_.out + "/SHA256SUMS.old", "x  notes-version.txt\nx  archive/old.zip\n");
  stage("linux/zozez.exe", "new installer");
  stage("zozez.ips", "new patch");
  stage("New (Japan).bps", "new bps");

  ASSERT_EQ(release::publish(plan_, staging_, items_), std::vector<std::string>());
  EXPECT_EQ(read_file(plan_.out + "/linux/zozez.exe"), "new installer");
  EXPECT_EQ(read_file(plan_.out + "/zozez.ips"), "new patch");
  EXPECT_EQ(read_file(plan_.out + "/New (Japan).bps"), "new bps");
  EXPECT_FALSE(fs::exists(plan_.out + "/Old (Japan).bps"));
  EXPECT_EQ(read_file(plan_.out + "/Changed (Japan).ips"), "changed by the group");
  EXPECT_EQ(read_file(plan_.out + "/notes-version.txt"), "1.0");
  EXPECT_EQ(read_file(dir_.file("elsewhere/old.zip")), "zip");
  EXPECT_TRUE(fs::is_symlink(plan_.out + "/archive"));
  const std::optional<std::vector<release::RecordedItem>> record =
      release::parse_record(read_file(record_path()));
  ASSERT_TRUE(record);
  std::vector<std::string> names;
  for (const release::RecordedItem& item : *record) names.push_back(item.name);
  // The new record lists only the new items, in the order they were staged.
  EXPECT_EQ(names, (std::vector<std::string>{"linux/zozez.exe", "zozez.ips", "New (Japan).bps"}));
  EXPECT_EQ((*record)[1].sha256, release::sha256_hex("new patch"));
  // 9 is the length of "new patch".
  EXPECT_EQ((*record)[1].size, 9u);
}

// SHA256SUMS exists, is not in the record, and is staged. publish refuses in one line that starts
// with out_name, and it changes nothing: the old patch and the old record stay.
TEST_F(PublicationTest, AnObstacleFoundAtTheLastMomentChangesNothing) {
  publish_earlier("zozez.ips", "old patch");
  const std::string record_before = read_file(record_path());
  write_file(plan_.out + "/SHA256SUMS", "the group's list");
  stage("zozez.ips", "new patch");
  stage("SHA256SUMS", "new sums");
  EXPECT_EQ(release::publish(plan_, staging_, items_),
            std::vector<std::string>{"out/SHA256SUMS: la version remplacerait ce fichier, "
                                     "qu'elle n'a pas publié ; déplacez-le hors du dossier"});
  EXPECT_EQ(read_file(plan_.out + "/zozez.ips"), "old patch");
  EXPECT_EQ(read_file(plan_.out + "/SHA256SUMS"), "the group's list");
  EXPECT_EQ(read_file(record_path()), record_before);
}

// An item is listed but was never staged. publish reports that the previous version stayed, leaves
// no part of the new one, and keeps the old record.
TEST_F(PublicationTest, AMissingStagedItemChangesNothing) {
  publish_earlier("zozez.ips", "old patch");
  const std::string record_before = read_file(record_path());
  stage("zozez.ips", "new patch");
  items_.push_back({"LISEZMOI.txt", release::ItemRole::kNote});
  EXPECT_EQ(release::publish(plan_, staging_, items_),
            std::vector<std::string>{"out: la nouvelle version n'a pas pu y être mise ; la "
                                     "précédente est restée telle quelle"});
  EXPECT_EQ(read_file(plan_.out + "/zozez.ips"), "old patch");
  EXPECT_FALSE(fs::exists(plan_.out + "/LISEZMOI.txt"));
  EXPECT_EQ(read_file(record_path()), record_before);
}

}  // namespace
