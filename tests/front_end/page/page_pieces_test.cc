// The pieces that the page carries, read through the record at the start of its block as the
// page's program reads them: the patch whole, what is known of the image and the release line
// with its patches; nothing whole from a block without a record or cut short, or whose line does
// not read.
#include "front_end/installer/page/page_pieces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "distribution/assembly.h"
#include "front_end/web/memory_file.h"

namespace front_end {
namespace {

// What the page's script would hand over: a record filled in, no tool, the patch, the line.
std::string block_of(const std::string& patch, const common::ImageKnowledge& image,
                     const std::string& line = {}) {
  distribution::LayoutRecord blank{};
  std::memcpy(blank.marker, distribution::kLayoutMarker, sizeof blank.marker);
  return distribution::assemble(std::string(reinterpret_cast<const char*>(&blank), sizeof blank),
                                "", patch, image, line);
}

// Where the pieces write: a file of the test's memory.
class WrittenFile : public RandomAccessFile {
 public:
  std::int64_t size() override { return static_cast<std::int64_t>(bytes.size()); }
  std::int64_t read_at(std::int64_t, char*, std::int64_t) override { return 0; }
  void write_at(std::int64_t offset, const char* in, std::int64_t count) override {
    if (bytes.size() < static_cast<std::size_t>(offset + count)) bytes.resize(offset + count);
    std::memcpy(bytes.data() + offset, in, static_cast<std::size_t>(count));
  }
  std::string bytes;
};

const std::string kPatch("PATCH\x00\x00\x01\x00\x03xyzEOF", 16);

TEST(PagePieces, ThePatchAndTheImageThatTheRecordNames) {
  common::ImageKnowledge image{};
  image.known = 1;
  image.cartridge_crc32 = 0x12345678;
  image.translated_length = 2'621'952;
  const std::unique_ptr<CarriedPieces> pieces =
      page_pieces(std::make_unique<MemoryFile>(block_of(kPatch, image)));
  ASSERT_TRUE(pieces->whole());
  EXPECT_EQ(pieces->image().known, 1);
  EXPECT_EQ(pieces->image().cartridge_crc32, 0x12345678u);
  EXPECT_EQ(pieces->image().translated_length, 2'621'952u);
  WrittenFile patch;
  pieces->write_patch(patch);
  EXPECT_EQ(patch.bytes, kPatch);
  WrittenFile tool;
  pieces->write_tool(tool);
  EXPECT_EQ(tool.bytes, "") << "the page carries no tool";
}

TEST(PagePieces, NothingWholeWithoutARecordOrCutShort) {
  const std::string block = block_of(kPatch, {});
  std::string no_record = block;
  no_record[0] = 'z';
  const struct {
    const char* name;
    std::optional<std::string> block;  // none: the page holds no block
  } cases[] = {
      {"no block", std::nullopt},
      {"an empty block", ""},
      {"no record", no_record},
      {"a record cut short", block.substr(0, 100)},
      {"the patch cut short", block.substr(0, block.size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CarriedPieces> pieces =
        page_pieces(c.block ? std::make_unique<MemoryFile>(*c.block) : nullptr);
    EXPECT_FALSE(pieces->whole());
  }
}

// A line of one add-on and one earlier version, with their patches.
std::string a_line_piece() {
  common::ReleaseLine line;
  line.version = "1.1";
  line.add_ons = {{"Titres", {}}};
  line.combinations.resize(2);
  line.earlier = {{"1.0", std::string(common::kCopierHeaderLength, '\0'), {}, {}}};
  return common::release_line_piece(line, {"PATCH-add-on-EOF"}, {"PATCH-update-EOF"});
}

TEST(PagePieces, TheReleaseLineAndItsPatches) {
  const std::unique_ptr<CarriedPieces> pieces =
      page_pieces(std::make_unique<MemoryFile>(block_of(kPatch, {}, a_line_piece())));
  ASSERT_TRUE(pieces->whole());
  const common::ReleaseLine& line = pieces->line();
  ASSERT_EQ(line.add_ons.size(), 1u);
  EXPECT_EQ(line.add_ons[0].label, "Titres");
  ASSERT_EQ(line.earlier.size(), 1u);
  WrittenFile add_on, update, patch;
  pieces->write_line_patch(line.add_ons[0].patch, add_on);
  pieces->write_line_patch(line.earlier[0].update, update);
  pieces->write_patch(patch);
  EXPECT_EQ(add_on.bytes, "PATCH-add-on-EOF");
  EXPECT_EQ(update.bytes, "PATCH-update-EOF");
  EXPECT_EQ(patch.bytes, kPatch);
  // Without a line, the line is empty and the pieces whole.
  const std::unique_ptr<CarriedPieces> plain =
      page_pieces(std::make_unique<MemoryFile>(block_of(kPatch, {})));
  EXPECT_TRUE(plain->whole());
  EXPECT_TRUE(plain->line().empty());
}

TEST(PagePieces, ALineCutShortOrDamagedIsNothingWhole) {
  const std::string block = block_of(kPatch, {}, a_line_piece());
  const std::string line = a_line_piece();
  std::string damaged = block;
  damaged[block.size() - line.size() + common::kReleaseLineHead] ^= 0x7F;  // the version's length
  EXPECT_FALSE(
      page_pieces(std::make_unique<MemoryFile>(block.substr(0, block.size() - 1)))->whole());
  const std::unique_ptr<CarriedPieces> pieces = page_pieces(std::make_unique<MemoryFile>(damaged));
  EXPECT_FALSE(pieces->whole());
  EXPECT_TRUE(pieces->line().empty()) << "nothing of a line that does not read";
}

}  // namespace
}  // namespace front_end
