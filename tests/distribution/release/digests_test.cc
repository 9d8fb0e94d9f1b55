// SHA-256 and MD5 as sha256sum and md5sum give them, on the standard test vectors; the
// release's sums of an image as ROM databases list them.
#include "distribution/release/digests.h"

#include <gtest/gtest.h>

#include <string>

#include "distribution/release/release_facts.h"

namespace {

TEST(Digests, StandardVectors) {
  EXPECT_EQ(release::sha256_hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(release::sha256_hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(release::sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(release::md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(release::md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(release::upper_case("0af"), "0AF");
}

TEST(Digests, AnImagesSumsInUpperCase) {
  const release::ImageSums sums = release::sums_of("abc");
  EXPECT_EQ(sums.length, 3u);
  EXPECT_EQ(sums.crc32, "352441C2");
  EXPECT_EQ(sums.md5, "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(sums.sha1, "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
