// The page's player's folder: the files given, read through the browser (here from memory), and a
// real folder where the work goes on as on disk; the result is offered as a download instead of
// taking a name beside the files given.
#include "front_end/web/page_player_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "front_end/posix/posix_player_folder.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;

// Records what the page would offer; refuses when told to.
class RecordedOffer : public ResultOffer {
 public:
  bool offer(std::string_view name, std::string_view file) override {
    if (!file_exists(std::string(file))) return false;
    offers.emplace_back(name, read_file(std::string(file)));
    return accepts;
  }
  void withdraw() override { offers.clear(); }
  bool accepts = true;
  std::vector<std::pair<std::string, std::string>> offers;
};

// The browser's files, in memory.
class MemorySource : public GivenFileSource {
 public:
  std::vector<std::string> files;
  std::int64_t read(int index, std::int64_t offset, char* out, std::int64_t count) override {
    const std::string& file = files.at(static_cast<std::size_t>(index));
    if (offset >= static_cast<std::int64_t>(file.size())) return 0;
    const std::string part =
        file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    std::copy(part.begin(), part.end(), out);
    return static_cast<std::int64_t>(part.size());
  }
};

class PagePlayerFolderTest : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  PosixPlayerFolder files{dir.path()};
  GivenFiles given;
  MemorySource source;
  RecordedOffer offered;
  PagePlayerFolder folder{given, source, files, offered};

  // Makes a work folder and a file `name` of `bytes` in it.
  std::unique_ptr<WorkFolder> work_with(const std::string& name, const std::string& bytes) {
    std::unique_ptr<WorkFolder> work = folder.make_work_folder({"work-", "mark.txt", "mark\n"});
    work->create_file(name)->write_at(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return work;
  }
};

TEST_F(PagePlayerFolderTest, TheResultIsOfferedAndTakesNoNameInTheFolder) {
  test_support::write_file(dir.file("zozez.smc"), "the player's own");
  const std::string result(300'000, '\x5a');
  {
    const std::unique_ptr<WorkFolder> work = work_with("zozez.tmp", result);
    ASSERT_TRUE(work->move_up("zozez.tmp", "zozez.smc"));
  }
  ASSERT_EQ(offered.offers.size(), 1u);
  EXPECT_EQ(offered.offers[0].first, "zozez.smc");
  EXPECT_EQ(offered.offers[0].second, result);
  EXPECT_EQ(read_file(dir.file("zozez.smc")), "the player's own");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "the work folder went with its files";
}

TEST_F(PagePlayerFolderTest, AnOfferRefusedOrAFileMissingIsAFailedMove) {
  offered.accepts = false;
  EXPECT_FALSE(work_with("zozez.tmp", "result")->move_up("zozez.tmp", "zozez.smc"));
  offered.accepts = true;
  EXPECT_FALSE(work_with("zozez.tmp", "result")->move_up("missing.tmp", "zozez.smc"));
  EXPECT_EQ(offered.offers.size(), 1u) << "nothing offered for a file that is not there";
}

// The files given are the folder's, read through the browser; a file given under the result's
// name is no result: the download replaces nothing of it. The work folders stand apart.
TEST_F(PagePlayerFolderTest, TheFilesGivenAreTheFolders) {
  source.files = {"image", "zip"};
  given.start_set();
  given.add("zozez.smc", GivenKind::kFile, 5, 0);
  given.add("Korvath.zip", GivenKind::kFile, 3, 1);
  given.add("roms", GivenKind::kFolder, 0, 2);
  EXPECT_FALSE(folder.same_file("zozez.smc", "zozez.smc"));
  EXPECT_EQ(folder.kind_of("zozez.smc"), NameKind::kRegularFile);
  EXPECT_EQ(folder.kind_of("roms"), NameKind::kFolder);
  ASSERT_EQ(folder.regular_files().size(), 2u);
  EXPECT_EQ(folder.regular_files()[0].name, "Korvath.zip");
  const std::unique_ptr<RandomAccessFile> file = folder.open_for_reading("zozez.smc");
  ASSERT_NE(file, nullptr);
  char bytes[5] = {};
  EXPECT_EQ(file->read_at(0, bytes, 5), 5);
  EXPECT_EQ(std::string(bytes, 5), "image");
  const std::unique_ptr<WorkFolder> work = work_with("zozez.tmp", "result");
  EXPECT_EQ(folder.regular_files().size(), 2u) << "the work folder is none of the player's";
}

}  // namespace
}  // namespace front_end
