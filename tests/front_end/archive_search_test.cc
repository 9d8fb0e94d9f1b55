// The search through a zip archive of many members, 3,000 that declare an image's length and
// then the image (many.zip): its directory is read once, so that what the search reads grows
// with the archive and not with its members times its directory, and it shows that it is at
// work, the archive given or met in the folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/zip/zlib_inflater.h"
#include "distribution/image_knowledge.h"
#include "front_end/core/native_system.h"
#include "front_end/installer/image_check.h"
#include "tests/front_end/counting_file.h"
#include "tests/front_end/patch_action_fixture.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

const std::string kArchive = test_support::read_file(IMAGE_ZIPS "/many.zip");
constexpr std::size_t kMembers = 3000;

// The current folder as the system gives it, counting the bytes read from its files.
class CountingFolder final : public PlayerFolder {
 public:
  std::vector<FolderEntry> regular_files() override { return folder_->regular_files(); }
  NameKind kind_of(std::string_view name) override { return folder_->kind_of(name); }
  std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) override {
    std::unique_ptr<RandomAccessFile> file = folder_->open_for_reading(name);
    if (!file) return nullptr;
    return std::make_unique<CountingFile>(std::move(file), bytes_read);
  }
  bool same_file(std::string_view first, std::string_view second) override {
    return folder_->same_file(first, second);
  }
  std::unique_ptr<FolderLock> lock() override { return folder_->lock(); }
  void remove_abandoned_work(const WorkMark& mark,
                             const std::vector<std::string>& made_names) override {
    folder_->remove_abandoned_work(mark, made_names);
  }
  std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) override {
    return folder_->make_work_folder(mark);
  }

  std::int64_t bytes_read = 0;  ///< what the files opened through it gave

 private:
  std::unique_ptr<PlayerFolder> folder_ = open_current_folder();
};

// Given or met in the folder, the image at the archive's end is found, reading the archive about
// once (the old reader read its whole directory again for every member), and the search says
// that it is at work before the members that follow the first.
TEST(ArchiveSearchTest, ManyMembersCostOneReadingOfTheArchive) {
  const common::ImageKnowledge knowledge = distribution::know_image(kImage, kPatch);
  const std::unique_ptr<common::Inflater> inflater = common::make_zlib_inflater();
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "given" : "in the folder");
    test_support::CurrentFolder folder;
    test_support::write_file("Korvath (many).zip", kArchive);
    CountingFolder counting;
    int progress_calls = 0;
    const ImageSearch search = find_image(counting, given ? "Korvath (many).zip" : "krv.smc", given,
                                          knowledge, {}, *inflater, [&] { ++progress_calls; });
    EXPECT_EQ(search.kind, ImageKind::kMatching);
    EXPECT_EQ(screen_name(search.image), "Korvath (many).zip:Korvath (Japan).sfc");
    EXPECT_EQ(search.image.member_index, kMembers - 1);
    EXPECT_LE(counting.bytes_read, 2 * static_cast<std::int64_t>(kArchive.size()));
    EXPECT_GE(progress_calls, 1);
  }
}

class ManyMembersPatchTest : public PatchActionFixture {
 protected:
  void SetUp() override { lay_out(distribution::know_image(kImage, kPatch)); }
};

// Patcher makes the translated image from the archive, given or met in the folder, with the
// search line on the screen on the way.
TEST_F(ManyMembersPatchTest, TranslatedImageFromTheLastMember) {
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "given" : "in the folder");
    empty_current_folder();
    test_support::write_file("many.zip", kArchive);
    // A blank screen shown first, so that the search line is sent whole, not only the cells in
    // which it differs from the last result.
    platform.clear_screen();
    platform.present();
    output.text.clear();
    patch(given ? "many.zip" : "");
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_TRUE(test_support::read_file("zozez.smc") == kTranslated);
    EXPECT_EQ(row(6), "Rom utilisée : many.zip:Korvath (Japan).sfc");
    EXPECT_NE(output.text.find("Recherche"), std::string::npos) << "no search line";
    EXPECT_TRUE(work_folders_left().empty());
  }
}

}  // namespace
}  // namespace front_end
