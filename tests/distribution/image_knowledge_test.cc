// What zozez.exe knows of the image its patch fits: the record that the build filled in from the
// sample image equals the real checksums of the sample files.
#include "distribution/image_knowledge.h"

#include <gtest/gtest.h>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"
#include "distribution/assembly.h"
#include "tests/support/test_support.h"

namespace {

using test_support::read_file;

const std::string kImage = read_file(IMAGE_PATH);
const std::string kPatch = read_file(PATCH_PATH);
const std::string kTranslated = read_file(TRANSLATED_PATH);

std::string sha1_bytes(std::string_view bytes) {
  const common::Sha1Digest digest = common::sha1_of(bytes);
  return std::string(digest.begin(), digest.end());
}

std::string bytes_of(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The default build knows the sample image: the record of build/distribution/zozez.exe holds its
// header, its cartridge data's checksums and the translated image's.
TEST(ImageKnowledge, DistributionFileKnowsTheSampleImage) {
  const std::string file = read_file(DISTRIBUTION_FILE);
  const common::ImageKnowledge known =
      distribution::read_layout_record(file, *distribution::find_layout_record(file)).image;
  ASSERT_EQ(known.known, 1);
  const std::string_view cartridge = std::string_view(kImage).substr(512);
  EXPECT_EQ(bytes_of(known.header, sizeof known.header), kImage.substr(0, 512));
  EXPECT_EQ(known.cartridge_crc32, common::crc32_of(cartridge));
  EXPECT_EQ(bytes_of(known.cartridge_sha1, 20), sha1_bytes(cartridge));
  EXPECT_EQ(known.translated_length, kTranslated.size());
  EXPECT_EQ(known.translated_crc32, common::crc32_of(kTranslated));
  EXPECT_EQ(bytes_of(known.translated_sha1, 20), sha1_bytes(kTranslated));
}

}  // namespace
