// The release's record of what it published: read back as written, and anything else (another
// file under its name, a line out of shape, a name that leaves the folder) is no record.
#include "distribution/release/release_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kSha(64, 'a');

TEST(ReleaseRecord, ReadBackAsWritten) {
  const std::vector<release::RecordedItem> items = {
      {"linux/zozez.exe", 2104010, kSha},
      {"Korvath ! ; « 1 234 ».bps", 247075, std::string(64, '0')},
      {"zozez.html", 0, std::string(64, 'f')},
  };
  const std::optional<std::vector<release::RecordedItem>> read =
      release::parse_record(release::format_record(items));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ((*read)[i].name, items[i].name);
    EXPECT_EQ((*read)[i].size, items[i].size);
    EXPECT_EQ((*read)[i].sha256, items[i].sha256);
  }
  EXPECT_TRUE(release::parse_record(release::format_record({})));
}

TEST(ReleaseRecord, AnythingElseIsNoRecord) {
  const std::string head = "zozez-release-items 1\n";
  const std::string texts[] = {
      "",
      kSha + "  SHA256SUMS\n",        // a sha256sum listing
      head + kSha + " 12 zozez.ips",  // no line feed at its end
      "zozez-release-items 2\n" + kSha + " 12 zozez.ips\n",
      head + std::string(63, 'a') + " 12 zozez.ips\n",
      head + std::string(64, 'A') + " 12 zozez.ips\n",
      head + kSha + " x12 zozez.ips\n",
      head + kSha + " 12\n",
      head + kSha + " 12 ../old.zip\n",
      head + kSha + " 12 archive/../../old.zip\n",
      head + kSha + " 12 /etc/passwd\n",
      head + kSha + " 12 a//b\n",
      head + kSha + " 12 ./zozez.ips\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(release::parse_record(text));
  }
}

}  // namespace
