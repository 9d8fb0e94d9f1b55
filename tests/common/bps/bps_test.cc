// BPS: the variable-length numbers, the decoder on hand-made patches that use all four actions
// (and on damaged ones, a wrong source, a wrong target), the encoder's patches decoded back,
// each kind of change taken by the action that fits it (a moved block by a SourceCopy, a
// repeated one or a run by a TargetCopy), and the sample translation as a BPS patch no larger
// than a delta encoder's.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "common/bps/bps_decoder.h"
#include "common/bps/bps_encoder.h"
#include "common/bps/bps_format.h"
#include "common/checksums/crc32.h"
#include "tests/support/test_support.h"

namespace {

using bps::DecodeFault;

// The BPS number keeps seven bits in each byte, marks its last byte with the top bit, and takes 1
// off what remains after each byte, so each value has one spelling: 128 leaves 0 in its first
// byte, then 128 >> 7 = 1, less 1 gives 0, which the end byte 0x80 carries.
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
  // Each case is checked three ways: the bytes appended, the length predicted, and the read back
  // to the same value with the cursor at the end, so a read that stops early or late fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string out;
    bps::append_number(out, c.value);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(bps::number_length(c.value), c.bytes.size());
    std::size_t at = 0;
    std::uint64_t value = 0;
    EXPECT_TRUE(bps::read_number(out, at, value));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(at, out.size());
  }
  std::uint64_t largest = 0;
  std::string out;
  // All 64 bits set: the longest spelling must still read back whole.
  bps::append_number(out, ~std::uint64_t{0});
  std::size_t at = 0;
  EXPECT_TRUE(bps::read_number(out, at, largest));
  EXPECT_EQ(largest, ~std::uint64_t{0});
  at = 0;
  // Eleven bytes of 0x7F carry no end bit and 77 bits of payload, more than a 64-bit value holds,
  // so the read must refuse rather than wrap.
  EXPECT_FALSE(bps::read_number(std::string(11, '\x7F'), at, largest)) << "beyond 64 bits";
  at = 0;
  // Two bytes, neither with the top bit set, and nothing after them: the number never ends, so the
  // read refuses.
  EXPECT_FALSE(bps::read_number(std::string("\x01\x02", 2), at, largest)) << "cut";
}

const std::string kSource = "ABCDEFGH";

// A patch written action by action, then closed with its three CRC-32s.
class HandMade {
 public:
  // The header in patch order: signature, source size, target size, then metadata length 3 and its
  // three bytes, which a decoder must skip for the actions to line up.
  HandMade(std::uint64_t source_size, std::uint64_t target_size) : bytes_(bps::kSignature) {
    bps::append_number(bytes_, source_size);
    bps::append_number(bytes_, target_size);
    bps::append_number(bytes_, 3);
    bytes_ += "xyz";  // metadata, skipped
  }
  HandMade& action(bps::Action action, std::uint64_t length) {
    // An action is one number, its length less one above the two action bits, so length 1 is
    // stored as 0 and `length` must be at least 1.
    bps::append_number(bytes_, (length - 1) << 2 | action);
    return *this;
  }
  HandMade& data(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  HandMade& offset(long long distance) {
    // The sign goes in the lowest bit and the magnitude above it: -7 is stored as 7 << 1 | 1 = 15,
    // and +5 as 10.
    const std::uint64_t magnitude = distance < 0 ? -distance : distance;
    bps::append_number(bytes_, magnitude << 1 | (distance < 0 ? 1 : 0));
    return *this;
  }
  // The patch CRC is taken last, over everything before it including the source and target CRCs,
  // so it must be appended after them; bytes_ is copied, so one HandMade can be sealed against
  // different sources and targets.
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
  // Offsets are relative: the first SourceCopy moves the source position from 0 to 5 and leaves it
  // at 8 after three bytes, so -7 brings it back to 1; the TargetCopy's own position starts at 0
  // and moves to 2.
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
  // Only one bit differs, so the fault expected is the patch's own CRC, whatever the changed byte
  // meant.
  flipped[flipped.size() / 2] ^= 1;
  // Each case pairs a patch and a source with the one fault expected; a source of the right size
  // with other bytes, or kSource behind four zero bytes, is told apart only by the source's size
  // and CRC.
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
    // A refused patch gives no target at all, not the part decoded before the fault.
    EXPECT_EQ(decoded.target, "");
  }
}

TEST(BpsEncoder, EveryPatchGivesItsTargetBack) {
  // i * 13 alone repeats every 256 bytes; adding i / 97 shifts the sequence, so the source holds
  // few exact repeats.
  const std::string base = [] {
    std::string bytes(5000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 97);
    return bytes;
  }();
  std::string changed = base;
  // Each change keeps the length at 5,000: three bytes replaced by three, 500 by a 500-byte run,
  // and the last byte overwritten.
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
    // ASSERT_EQ leaves the whole test on the first fault, so later cases do not run after a decode
    // fails.
    ASSERT_EQ(decoded.fault, DecodeFault::kNone);
    // EXPECT_TRUE on ==, so a mismatch of these long strings is reported without printing them.
    EXPECT_TRUE(decoded.target == c.target);
  }
}

// Bytes that repeat nothing: no copy pays inside them.
std::string noise(std::size_t count, std::uint32_t seed) {
  // A fixed seed: the same count and seed give the same bytes on every run, so the size bounds
  // below hold run after run.
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// How many actions of each kind a whole patch holds, and its TargetRead bytes.
struct ActionCount {
  // Indexed by the action's two bits, so four slots cover every action.
  int of[4] = {};
  std::size_t new_bytes = 0;
};
ActionCount count_actions(const std::string& patch) {
  ActionCount count;
  // Starts after the signature and stops before the three trailing CRC-32s, so only header numbers
  // and actions are read.
  std::size_t at = bps::kSignature.size();
  const std::string_view actions(patch.data(), patch.size() - bps::kChecksumsLength);
  std::uint64_t value = 0;
  // Source size, target size and metadata length are read and dropped; a nonzero metadata length
  // would leave its bytes to be read as actions.
  for (int i = 0; i < 3; ++i) bps::read_number(actions, at, value);  // sizes, metadata (none)
  while (at < actions.size()) {
    EXPECT_TRUE(bps::read_number(actions, at, value));
    // The low two bits name the action and the rest is its length less one: 13 has action bits 01
    // and length (13 >> 2) + 1 = 4.
    const auto action = static_cast<bps::Action>(value & 3);
    ++count.of[action];
    // A TargetRead's bytes follow it in the patch and are skipped; SourceCopy and TargetCopy are
    // each followed by one offset number, SourceRead by nothing.
    if (action == bps::kTargetRead) {
      count.new_bytes += (value >> 2) + 1;
      at += (value >> 2) + 1;
    } else if (action != bps::kSourceRead) {
      EXPECT_TRUE(bps::read_number(actions, at, value));
    }
  }
  return count;
}

// EXPECT, not ASSERT, so the patch still reaches the caller's size check when the decode goes
// wrong.
std::string encoded_and_checked(const std::string& source, const std::string& target) {
  const std::string patch = bps::encode(source, target);
  const bps::Decoded decoded = bps::decode(patch, source);
  EXPECT_EQ(decoded.fault, DecodeFault::kNone);
  EXPECT_TRUE(decoded.target == target) << "the patch does not give the target back";
  return patch;
}

TEST(BpsEncoder, EachChangeByTheActionThatFitsIt) {
  // Different seeds, so the fresh bytes repeat no part of the base.
  const std::string base = noise(20'000, 1);
  const std::string fresh = noise(3'000, 2);
  // The block [3000, 5000) moved to 15,000.
  const std::string moved = base.substr(0, 3'000) + base.substr(5'000, 10'000) +
                            base.substr(3'000, 2'000) + base.substr(15'000);
  // Flips the lowest bit of byte 7,777: one byte differs and both lengths are equal.
  std::string one_changed = base;
  one_changed[7'777] ^= 1;
  // The bounds of 3,000 plus a little allow the fresh bytes once as a TargetRead; their second
  // copy, or a 5,000-byte run, may add only a few dozen bytes.
  const struct {
    const char* name;
    std::string source, target;
    bps::Action expected;  // an action the patch must hold
    std::size_t most;      // the patch's largest size
  } cases[] = {
      {"no change: one SourceRead", base, base, bps::kSourceRead, 4 + 3 + 3 + 1 + 3 + 12},
      {"one byte changed", base, one_changed, bps::kTargetRead, 40},
      {"a moved block: SourceCopy", base, moved, bps::kSourceCopy, 60},
      {"a block of new bytes written twice: TargetCopy", base,
       base.substr(0, 9'000) + fresh + base.substr(9'000, 5'000) + fresh + base.substr(14'000),
       bps::kTargetCopy, 3'000 + 60},
      {"a run inserted: one new byte and a TargetCopy", base,
       base.substr(0, 500) + std::string(5'000, '\xEE') + base.substr(500), bps::kTargetCopy, 60},
      {"a shorter target", base, base.substr(0, 12'345), bps::kSourceRead, 40},
      {"a longer target: the new tail read", base, base + fresh, bps::kTargetRead, 3'000 + 40},
      {"from nothing: new bytes, and a run copied from them", "", fresh + std::string(900, 'r'),
       bps::kTargetCopy, 3'000 + 40},
      {"to nothing", base, "", bps::kSourceRead, 4 + 3 + 1 + 1 + 12},
      {"the source's own block repeated later", base, base + base.substr(2'000, 4'000),
       bps::kSourceCopy, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string patch = encoded_and_checked(c.source, c.target);
    // The "no change" bound counts 4 signature bytes, 3 for the size 20,000, 3 for the target
    // size, 1 for the empty metadata length, 3 for one SourceRead of 20,000 (stored as 79,996) and
    // 12 for the CRC-32s; "to nothing" has no action and spells its target size 0 in one byte.
    EXPECT_LE(patch.size(), c.most);
    // An empty target has no actions, so there is no action to look for.
    if (!c.target.empty()) {
      EXPECT_GT(count_actions(patch).of[c.expected], 0);
    }
  }
}

// Random edits of every kind, in images past the parse's windows and the index's copies: each
// patch gives its target back.
TEST(BpsEncoder, RandomEditsGiveTheirTargetsBack) {
  // Seed 24: the same 60 trials run each time, and the trace below names a failing one.
  std::mt19937 random(24);
  const auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  for (int trial = 0; trial < 60; ++trial) {
    // One trial in four gets a source of at most 64 bytes, the rest 1,000 to 150,000.
    const std::string source = noise(pick(0, 3) == 0 ? pick(0, 64) : pick(1'000, 150'000),
                                     static_cast<std::uint32_t>(trial));
    std::string target = source;
    for (std::size_t edits = pick(0, 12); edits > 0; --edits) {
      // `at` may equal the size, so edits also land at the very end.
      const std::size_t at = pick(0, target.size());
      // Half the edits are at most 30 bytes, the rest up to 70,000, so one edit may outgrow a
      // small source many times over.
      const std::size_t length = pick(1, pick(0, 1) ? 30 : 70'000);
      switch (pick(0, 4)) {
        case 0:  // new bytes
          target.insert(at, noise(length, static_cast<std::uint32_t>(edits)));
          break;
        case 1:  // a run
          target.insert(at, std::string(length, static_cast<char>(pick(0, 255))));
          break;
        case 2:  // bytes removed
          // erase stops at the end of the target, so a removal that reaches past it takes only
          // what is left.
          target.erase(at, length);
          break;
        case 3:  // a block of the source
          if (!source.empty()) {
            const std::size_t from = pick(0, source.size() - 1);
            // substr stops at the source's end, so the block may be shorter than `length`.
            target.insert(at, source.substr(from, length));
          }
          break;
        default:  // a block of the target itself
          if (!target.empty()) {
            const std::size_t from = pick(0, target.size() - 1);
            // substr makes a copy before insert changes the target, so the block inserted is the
            // target as it was.
            target.insert(at, target.substr(from, length));
          }
      }
    }
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ": " << source.size() << " -> "
                                      << target.size() << " bytes");
    encoded_and_checked(source, target);
  }
}

// The sample translation, from the cartridge data to the translated image, both without header.
TEST(BpsEncoder, TheSampleTranslationNoLargerThanItsIpsPatch) {
  // substr(512) throws std::out_of_range if a sample file is shorter than 512 bytes.
  const std::string image = test_support::read_file(SAMPLE_DIR "/krv.smc").substr(512);
  const std::string translated =
      test_support::read_file(SAMPLE_DIR "/zozez_translated.smc").substr(512);
  const std::string ips_patch = test_support::read_file(SAMPLE_DIR "/zozez.ips");
  const std::string patch = bps::encode(image, translated);
  // The size is compared before the decode, so a patch larger than the IPS one is reported even
  // when it decodes.
  EXPECT_LE(patch.size(), ips_patch.size());
  const bps::Decoded decoded = bps::decode(patch, image);
  ASSERT_EQ(decoded.fault, DecodeFault::kNone);
  EXPECT_TRUE(decoded.target == translated);
}

// The sample translation within the 246,921 bytes of a public delta encoder's patch.
TEST(BpsEncoder, TheSampleTranslationNoLargerThanADeltaEncoders) {
  const std::string image = test_support::read_file(SAMPLE_DIR "/krv.smc").substr(512);
  const std::string translated =
      test_support::read_file(SAMPLE_DIR "/zozez_translated.smc").substr(512);
  // encoded_and_checked decodes and compares the target before the size is taken.
  EXPECT_LE(encoded_and_checked(image, translated).size(), 246'921u);
}

}  // namespace
