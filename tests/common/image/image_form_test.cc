// The forms of the image: which lengths are taken, where the cartridge data starts, the copier
// header put in front of the cartridge data alone, and the refusal of any other length.
#include "common/image/image_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using common::kCopierHeaderLength;
using common::kHeaderedImageLength;
using common::kHeaderlessImageLength;

// Signed copies of the two lengths, so the cases below can also hold negative and one-off lengths
// as std::int64_t.
constexpr auto kHeadered = static_cast<std::int64_t>(kHeaderedImageLength);
constexpr auto kHeaderless = static_cast<std::int64_t>(kHeaderlessImageLength);

// Only the two exact lengths count as an image. Only the headered length is headered, and only it
// puts the cartridge data at 512. Every other length gets offset 0, whether it is one byte off,
// zero or negative.
TEST(ImageForm, TheTwoLengthsAndWhereTheCartridgeDataStarts) {
  // The headered length is the headerless 2 MiB plus the 512-byte copier header: 2,097,152 + 512 =
  // 2,097,664.
  ASSERT_EQ(kHeaderedImageLength, 2'097'664u);
  ASSERT_EQ(kHeaderlessImageLength, 2'097'152u);
  const struct {
    std::int64_t length;
    bool image, headered;
    std::int64_t offset;
  } cases[] = {
      {kHeadered, true, true, 512},       {kHeaderless, true, false, 0},
      {kHeadered - 1, false, false, 0},   {kHeadered + 1, false, false, 0},
      {kHeaderless + 1, false, false, 0}, {0, false, false, 0},
      {-kHeadered, false, false, 0},
  };
  for (const auto& c : cases) {
    // The length goes into any failure message, so the failing case can be told apart.
    SCOPED_TRACE(c.length);
    EXPECT_EQ(common::has_image_length(c.length), c.image);
    EXPECT_EQ(common::has_headered_length(c.length), c.headered);
    EXPECT_EQ(common::cartridge_offset(c.length), c.offset);
  }
}

TEST(ImageForm, AfterTheCopierHeaderOfAHeaderedImage) {
  // The header bytes are all 'h', and the cartridge part is a short marker that is easy to spot in
  // the result.
  const std::string image = std::string(kCopierHeaderLength, 'h') + "cartridge";
  // Everything past the first kCopierHeaderLength bytes comes back, whatever those bytes hold.
  EXPECT_EQ(common::after_copier_header(image), "cartridge");
  // An input exactly one header long leaves an empty remainder.
  EXPECT_EQ(common::after_copier_header(image.substr(0, kCopierHeaderLength)), "");
  EXPECT_EQ(common::after_copier_header("short"), "") << "shorter than a header: nothing";
}

TEST(ImageForm, TheCartridgeDataAloneGetsTheHeaderThatCopiersWrite) {
  // Every byte is the same, so the checks below only show that the data follows the header
  // unchanged.
  const std::string cartridge(kHeaderlessImageLength, '\x5A');
  const std::string headered = common::headered_form(cartridge);
  ASSERT_EQ(headered.size(), kHeaderedImageLength);
  // 2 MiB is 256 blocks of 8 KiB: 00 01, least significant byte first, then zeros.
  EXPECT_EQ(headered.substr(0, kCopierHeaderLength),
            std::string("\x00\x01", 2) + std::string(kCopierHeaderLength - 2, '\0'));
  // EXPECT_TRUE on == keeps a failure from printing both 2 MiB strings.
  EXPECT_TRUE(headered.substr(kCopierHeaderLength) == cartridge);
  const std::string already = std::string(kCopierHeaderLength, '\x11') + cartridge;
  // An input already of headered length keeps its own header bytes (0x11 here) rather than getting
  // a fresh header.
  EXPECT_TRUE(common::headered_form(already) == already) << "a header is kept as it is";
  // A length that is neither form comes back as it was.
  EXPECT_EQ(common::headered_form("short"), "short");
}

// The header's first two bytes hold the number of whole 8 KiB blocks, least significant byte
// first, and the other 510 bytes are zero. For example, 3 MiB is 384 blocks, which is 0x0180,
// stored as 80 01. 24 KiB is 3 blocks, and one byte short of 8 KiB is 0 blocks.
TEST(ImageForm, TheCopierHeaderCountsBlocksOf8KiB) {
  const struct {
    std::size_t length;
    std::string first_two;
  } cases[] = {
      {3 * 1024 * 1024, std::string("\x80\x01", 2)},  // 384 blocks
      {24 * 1024, std::string("\x03\x00", 2)},
      {8 * 1024 - 1, std::string("\x00\x00", 2)},  // a block begun is not counted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string header = common::copier_header_for(std::string(c.length, '\0'));
    ASSERT_EQ(header.size(), kCopierHeaderLength);
    EXPECT_EQ(header.substr(0, 2), c.first_two);
    // npos from position 2 means every byte after the block count is zero.
    EXPECT_EQ(header.find_first_not_of('\0', 2), std::string::npos);
  }
}

// describe_length_refusal returns "" for a length that the rule accepts. Otherwise it returns one
// line: the file name, the length in decimal, then a tail that depends on the rule.
TEST(ImageForm, AnyOtherLengthIsRefusedInOneLine) {
  using common::HeaderRule;
  // The tail under kOptional, which names both accepted lengths.
  const std::string either =
      " octets ; le programme d'installation n'accepte que 2097664 octets (avec l'en-tête de "
      "copieur de 512 octets) ou 2097152 octets (sans en-tête)";
  // The tail under kRequired, which names only the headered length.
  const std::string with_header =
      " octets ; il faut l'image avec son en-tête de copieur de 512 octets, 2097664 octets";
  // Under kRequired the headerless length is refused. Lengths up to the full uint64 range print in
  // full decimal, e.g. 2^40 as 1099511627776.
  const struct {
    std::uint64_t length;
    HeaderRule rule;
    std::string line;
  } cases[] = {
      {kHeaderedImageLength, HeaderRule::kOptional, ""},
      {kHeaderlessImageLength, HeaderRule::kOptional, ""},
      {kHeaderedImageLength, HeaderRule::kRequired, ""},
      {kHeaderlessImageLength, HeaderRule::kRequired, "k.sfc: l'image fait 2097152" + with_header},
      {2'097'663, HeaderRule::kOptional, "k.sfc: l'image fait 2097663" + either},
      {2'097'663, HeaderRule::kRequired, "k.sfc: l'image fait 2097663" + with_header},
      {0, HeaderRule::kOptional, "k.sfc: l'image fait 0" + either},
      {std::uint64_t{1} << 40, HeaderRule::kOptional, "k.sfc: l'image fait 1099511627776" + either},
      {~std::uint64_t{0}, HeaderRule::kRequired,
       "k.sfc: l'image fait 18446744073709551615" + with_header},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(common::describe_length_refusal("k.sfc", c.length, c.rule), c.line);
  }
}

}  // namespace
