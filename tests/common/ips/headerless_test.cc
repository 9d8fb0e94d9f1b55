// A patch for the headered image turned into the patch for the image without its header: each
// rule on a record of its own, and each converted patch applied to the headerless image gives
// the headered result without its header. The smallest such patch: the conversion or a patch
// made afresh, whichever is smaller; on the sample translation, no larger than the patch that
// `vtips c` makes afresh.
#include "common/ips/headerless.h"

#include <gtest/gtest.h>

#include "common/ips/memory_apply.h"
#include "common/ips/patch_writer.h"
#include "tests/support/test_support.h"

namespace {

constexpr std::uint32_t kHeader = 512;
constexpr std::uint32_t kEndMarker = ips::kEndMarker;
// The headered offset that lands on the end marker's once the header is gone.
constexpr std::uint32_t kLandsOnEndMarker = kEndMarker + kHeader;

// An image long enough for records around the end marker's offset, with varied bytes.
const std::string kImage = [] {
  std::string image(kLandsOnEndMarker + 0x20, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + i / 251);
  return image;
}();
// The byte that the headerless image holds just before the end marker's offset.
const char kBefore = kImage[kHeader + kEndMarker - 1];

struct Case {
  const char* name;
  std::string patch;
  std::string expected;
};

// Builds a patch in one expression.
template <class Records>
std::string patch(Records records, std::optional<std::uint32_t> truncation = std::nullopt) {
  ips::PatchWriter writer;
  records(writer);
  return std::move(writer).finish(truncation);
}

std::vector<Case> cases() {
  using W = ips::PatchWriter;
  const std::string long_data(ips::kLargestSize, 'L');
  return {
      {"records wholly inside the header are dropped", patch([](W& w) {
         w.regular(0, "\x40");
         w.run(100, 50, 0xFF);
         w.regular(508, "wxyz");  // ends at the header's end
         w.run(300, 0, 'z');
         w.regular(600, "kept");
       }),
       patch([](W& w) { w.regular(88, "kept"); })},
      {"a regular record that straddles the header's end is cut",
       patch([](W& w) { w.regular(510, "abcdef"); }), patch([](W& w) { w.regular(0, "cdef"); })},
      {"a run that straddles the header's end is cut", patch([](W& w) { w.run(500, 20, 7); }),
       patch([](W& w) { w.run(0, 8, 7); })},
      {"runs beyond the header, a run of 0 among them, keep their counts", patch([](W& w) {
         w.run(1000, 300, 0xAA);
         w.run(2000, 0, 9);
       }),
       patch([](W& w) {
         w.run(488, 300, 0xAA);
         w.run(1488, 0, 9);
       })},
      {"the truncation length is 512 lower", patch([](W& w) { w.regular(600, "x"); }, 4096),
       patch([](W& w) { w.regular(88, "x"); }, 4096 - kHeader)},
      {"a truncation length inside the header becomes 0", patch([](W&) {}, 100),
       patch([](W&) {}, 0)},
      {"a record landing on the end marker's offset begins a byte earlier",
       patch([](W& w) { w.regular(kLandsOnEndMarker, "ab"); }),
       patch([&](W& w) { w.regular(kEndMarker - 1, std::string(1, kBefore) + "ab"); })},
      {"a run of the byte before it landing there grows by one",
       patch([](W& w) { w.run(kLandsOnEndMarker, 5, static_cast<std::uint8_t>(kBefore)); }),
       patch([](W& w) { w.run(kEndMarker - 1, 6, static_cast<std::uint8_t>(kBefore)); })},
      {"a run of another byte landing there: the byte before and one of the run, then the rest",
       patch([](W& w) { w.run(kLandsOnEndMarker, 5, static_cast<std::uint8_t>(kBefore + 1)); }),
       patch([](W& w) {
         w.regular(kEndMarker - 1, std::string{kBefore, static_cast<char>(kBefore + 1)});
         w.run(kEndMarker + 1, 4, static_cast<std::uint8_t>(kBefore + 1));
       })},
      {"a record of 65,535 bytes landing there is split",
       patch([&](W& w) { w.regular(kLandsOnEndMarker, long_data); }), patch([&](W& w) {
         w.regular(kEndMarker - 1, std::string{kBefore, 'L'});
         w.regular(kEndMarker + 1, long_data.substr(1));
       })},
  };
}

TEST(Headerless, EachRuleOnARecordOfItsOwn) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::string whole = *ips::apply_in_memory(kImage, c.patch);
    // A truncation inside the header leaves nothing of the image without it.
    const std::string translated = whole.size() > kHeader ? whole.substr(kHeader) : "";
    const std::optional<std::string> converted = ips::without_header(c.patch, kHeader, translated);
    ASSERT_TRUE(converted);
    EXPECT_TRUE(*converted == c.expected);
    // What matters: the same change to the image without its header.
    EXPECT_TRUE(ips::apply_in_memory(kImage.substr(kHeader), *converted) == translated);
  }
}

TEST(Headerless, APatchThatIsNotWholeGivesNothing) {
  EXPECT_FALSE(ips::without_header(std::string("PATCH\x00\x02", 7), kHeader, ""));
  EXPECT_FALSE(ips::without_header("PATCHEOF1234", kHeader, ""));
}

// The sample translation: the patch for emulators gives its translated image without header.
TEST(Headerless, TheSampleTranslationWithoutHeader) {
  const std::string image = test_support::read_file(SAMPLE_DIR "/krv.smc").substr(kHeader);
  const std::string translated =
      test_support::read_file(SAMPLE_DIR "/zozez_translated.smc").substr(kHeader);
  const std::optional<std::string> converted =
      ips::without_header(test_support::read_file(SAMPLE_DIR "/zozez.ips"), kHeader, translated);
  ASSERT_TRUE(converted);
  EXPECT_TRUE(ips::apply_in_memory(image, *converted) == translated);
}

// The smaller of the two: a patch made afresh for plain changes, the conversion for a patch whose
// records overlap in a way that a fresh one does not try (a run written over another).
TEST(Headerless, TheSmallestOfTheConversionAndAFreshPatch) {
  const std::string headered(kHeader + 100, '\0');
  const auto smallest = [&](const std::string& patch) {
    const std::string translated = ips::apply_in_memory(headered, patch)->substr(kHeader);
    const std::optional<std::string> converted =
        ips::smallest_without_header(patch, kHeader, headered.substr(kHeader), translated);
    EXPECT_TRUE(converted &&
                ips::apply_in_memory(headered.substr(kHeader), *converted) == translated);
    return converted.value_or("");
  };
  // Written byte by byte, three runs of one value: a fresh patch has one run record.
  const std::string by_bytes = patch([](ips::PatchWriter& w) {
    for (std::uint32_t at = kHeader; at < kHeader + 10; ++at) w.regular(at, "A");
  });
  EXPECT_EQ(smallest(by_bytes), patch([](ips::PatchWriter& w) { w.run(0, 10, 'A'); }));
  const std::string run_over_run = patch([](ips::PatchWriter& w) {
    w.run(kHeader, 60, 'A');
    w.run(kHeader + 20, 20, 'B');
  });
  EXPECT_EQ(smallest(run_over_run), patch([](ips::PatchWriter& w) {
              w.run(0, 60, 'A');
              w.run(20, 20, 'B');
            }));
  EXPECT_FALSE(ips::smallest_without_header("PATCHEOF1234", kHeader, "", ""));
}

// The sample translation: the patch for emulators, no larger than the 249,784 bytes of the patch
// that `vtips c` makes afresh from the headerless image to the headerless translation.
TEST(Headerless, TheSampleTranslationAtItsSmallest) {
  const std::string image = test_support::read_file(SAMPLE_DIR "/krv.smc").substr(kHeader);
  const std::string translated =
      test_support::read_file(SAMPLE_DIR "/zozez_translated.smc").substr(kHeader);
  const std::optional<std::string> smallest = ips::smallest_without_header(
      test_support::read_file(SAMPLE_DIR "/zozez.ips"), kHeader, image, translated);
  ASSERT_TRUE(smallest);
  EXPECT_LE(smallest->size(), 249'784u);
  EXPECT_TRUE(ips::apply_in_memory(image, *smallest) == translated);
}

}  // namespace
