// BPS: the variable-length numbers, the decoder on hand-made patches that use all four actions
// (and on damaged ones, a wrong source, a wrong target), the encoder's patches decoded back,
// and the sample translation as a BPS patch no larger than its IPS patch.
#include <gtest/gtest.h>

#include <functional>

#include "common/bps/bps_decoder.h"
#include "common/bps/bps_encoder.h"
#include "common/bps/bps_format.h"
#include "common/checksums/crc32.h"
#include "tests/support/test_support.h"

namespace {

using bps::DecodeFault;

TEST(BpsNumber, OneSpellingPerValueAndBack) {
  const struct {
    std::uint64_t value;
    std::string bytes;
  } cases[] = {
      {0, "\x80"},
      {1, "\x81"},
      {127, "\xFF"},
      {128, std::string("\x00\x80", 2)},
      {129, std::string("\x01\x80", 2)},
      {16511, "\x7F\xFF"},
      {16512, std::string("\x00\x00\x80", 3)},
      {2'097'152, std::string("\x00\x7F\xFE", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string out;
    bps::append_number(out, c.value);
    EXPECT_EQ(out, c.bytes);
    std::size_t at = 0;
    std::uint64_t value = 0;
    EXPECT_TRUE(bps::read_number(out, at, value));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(at, out.size());
  }
  std::uint64_t largest = 0;
  std::string out;
  bps::append_number(out, ~std::uint64_t{0});
  std::size_t at = 0;
  EXPECT_TRUE(bps::read_number(out, at, largest));
  EXPECT_EQ(largest, ~std::uint64_t{0});
  at = 0;
  EXPECT_FALSE(bps::read_number(std::string(11, '\x7F'), at, largest)) << "beyond 64 bits";
  at = 0;
  EXPECT_FALSE(bps::read_number(std::string("\x01\x02", 2), at, largest)) << "cut";
}

const std::string kSource = "ABCDEFGH";

// A patch written action by action, then closed with its three CRC-32s.
class HandMade {
 public:
  HandMade(std::uint64_t source_size, std::uint64_t target_size) : bytes_(bps::kSignature) {
    bps::append_number(bytes_, source_size);
    bps::append_number(bytes_, target_size);
    bps::append_number(bytes_, 3);
    bytes_ += "xyz";  // metadata, skipped
  }
  HandMade& action(bps::Action action, std::uint64_t length) {
    bps::append_number(bytes_, (length - 1) << 2 | action);
    return *this;
  }
  HandMade& data(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  HandMade& offset(long long distance) {
    const std::uint64_t magnitude = distance < 0 ? -distance : distance;
    bps::append_number(bytes_, magnitude << 1 | (distance < 0 ? 1 : 0));
    return *this;
  }
  std::string finish(std::string_view source, std::string_view target) const {
    std::string patch = bytes_;
    bps::append_crc32(patch, common::crc32_of(source));
    bps::append_crc32(patch, common::crc32_of(target));
    bps::append_crc32(patch, common::crc32_of(patch));
    return patch;
  }

 private:
  std::string bytes_;
};

// SourceRead "AB"; TargetRead "xy"; SourceCopy from 5, "FGH"; SourceCopy back to 1, "BC";
// TargetCopy from 2, 8 bytes "xyFGHBCx", the last one a byte that the copy itself wrote.
const std::string kTarget = "ABxyFGHBCxyFGHBCx";
HandMade four_actions() {
  HandMade patch(kSource.size(), kTarget.size());
  patch.action(bps::kSourceRead, 2)
      .action(bps::kTargetRead, 2)
      .data("xy")
      .action(bps::kSourceCopy, 3)
      .offset(5)
      .action(bps::kSourceCopy, 2)
      .offset(-7)
      .action(bps::kTargetCopy, 8)
      .offset(2);
  return patch;
}

TEST(BpsDecoder, AllFourActions) {
  const bps::Decoded decoded = bps::decode(four_actions().finish(kSource, kTarget), kSource);
  EXPECT_EQ(decoded.fault, DecodeFault::kNone);
  EXPECT_EQ(decoded.target, kTarget);
}

TEST(BpsDecoder, RefusesWhatDoesNotHold) {
  const std::string good = four_actions().finish(kSource, kTarget);
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 1;
  const struct {
    const char* name;
    std::string patch;
    std::string source;
    DecodeFault fault;
  } cases[] = {
      {"another source of the same size", good, "ABCDEFGX", DecodeFault::kWrongSource},
      {"a source with a header", good, std::string(4, '\0') + kSource, DecodeFault::kWrongSource},
      {"a patch byte changed", flipped, kSource, DecodeFault::kWrongPatchChecksum},
      {"the target's CRC-32 is another's", four_actions().finish(kSource, "ABxyFGHBCxyFGHBCy"),
       kSource, DecodeFault::kWrongTarget},
      {"the actions give less than the target's size",
       HandMade(8, 3).action(bps::kSourceRead, 2).finish(kSource, "ABC"), kSource,
       DecodeFault::kWrongTarget},
      {"an action beyond the target's size",
       HandMade(8, 2).action(bps::kSourceRead, 3).finish(kSource, "ABC"), kSource,
       DecodeFault::kBadAction},
      {"a SourceRead beyond the source",
       HandMade(8, 10).action(bps::kSourceRead, 10).finish(kSource, "ABCDEFGH??"), kSource,
       DecodeFault::kBadAction},
      {"a SourceCopy before the source",
       HandMade(8, 1).action(bps::kSourceCopy, 1).offset(-1).finish(kSource, "A"), kSource,
       DecodeFault::kBadAction},
      {"a TargetCopy of bytes not yet written",
       HandMade(8, 2)
           .action(bps::kTargetRead, 1)
           .data("q")
           .action(bps::kTargetCopy, 1)
           .offset(1)
           .finish(kSource, "qq"),
       kSource, DecodeFault::kBadAction},
      {"a TargetRead cut short",
       HandMade(8, 4).action(bps::kTargetRead, 4).data("ab").finish(kSource, "abcd"), kSource,
       DecodeFault::kCut},
      {"a target beyond the largest decoded",
       HandMade(8, bps::kLargestTarget + 1).finish(kSource, ""), kSource, DecodeFault::kTooLarge},
      {"no signature", "BPS2" + good.substr(4), kSource, DecodeFault::kNotBps},
      {"shorter than its checksums", "BPS1", kSource, DecodeFault::kCut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bps::Decoded decoded = bps::decode(c.patch, c.source);
    EXPECT_EQ(decoded.fault, c.fault);
    EXPECT_EQ(decoded.target, "");
  }
}

TEST(BpsEncoder, EveryPatchGivesItsTargetBack) {
  const std::string base = [] {
    std::string bytes(5000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 97);
    return bytes;
  }();
  std::string changed = base;
  changed.replace(100, 3, "new");
  changed.replace(2000, 500, std::string(500, '\xEE'));
  changed[4999] = 'z';
  const struct {
    const char* name;
    std::string source, target;
  } cases[] = {
      {"the same bytes", base, base},
      {"a few bytes changed, a run, the last byte", base, changed},
      {"grown by a run and new bytes", base, base + std::string(3000, '\0') + "tail"},
      {"shrunk", base, base.substr(0, 1234)},
      {"from nothing", "", changed},
      {"to nothing", base, ""},
      {"runs that start where the source still matches", std::string(100, 'a'),
       std::string(50, 'a') + std::string(100, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string patch = bps::encode(c.source, c.target);
    const bps::Decoded decoded = bps::decode(patch, c.source);
    ASSERT_EQ(decoded.fault, DecodeFault::kNone);
    EXPECT_TRUE(decoded.target == c.target);
  }
}

// The sample translation, from the cartridge data to the translated image, both without header.
TEST(BpsEncoder, TheSampleTranslationNoLargerThanItsIpsPatch) {
  const std::string image = test_support::read_file(SAMPLE_DIR "/krv.smc").substr(512);
  const std::string translated =
      test_support::read_file(SAMPLE_DIR "/zozez_translated.smc").substr(512);
  const std::string ips_patch = test_support::read_file(SAMPLE_DIR "/zozez.ips");
  const std::string patch = bps::encode(image, translated);
  EXPECT_LE(patch.size(), ips_patch.size());
  const bps::Decoded decoded = bps::decode(patch, image);
  ASSERT_EQ(decoded.fault, DecodeFault::kNone);
  EXPECT_TRUE(decoded.target == translated);
}

}  // namespace
