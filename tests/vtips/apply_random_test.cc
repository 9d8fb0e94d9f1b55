// Random patches applied by the tool agree with a plain application of their records, and with
// the in-memory apply that the release and the build use.
#include <gtest/gtest.h>

#include "common/ips/memory_apply.h"
#include "tests/support/test_support.h"
#include "tools/sample_data/ips_writer.h"
#include "tools/sample_data/random.h"

namespace {

using sample_data::Record;

// Offsets cluster around 64 KiB boundaries, where buffered writers change windows.
long random_offset(sample_data::Random& random, long target_size) {
  switch (random.between(0, 3)) {
    case 0:
      return random.between(0, target_size + 10);
    case 1:
      // This case lands within 40 bytes of a multiple of 65,536: for example, draws of 2 and -3
      // give 131,069.
      return std::max(0L, random.between(1, 5) * 65536 + random.between(-40, 40));
    case 2:
      return random.between(0, 300'000);
    default:
      return random.between(0, 2000);
  }
}

std::vector<Record> random_records(sample_data::Random& random, long target_size) {
  std::vector<Record> records(random.between(0, 40));
  for (Record& record : records) {
    record.offset = random_offset(random, target_size);
    // A draw of 0 makes a run record of count copies of value; any other draw makes a regular
    // record with data.
    if (random.between(0, 2) == 0) {
      record.count =
          random.between(0, 3) == 0 ? random.between(0, 3) : random.between(1, 70'000 / 4);
      record.value = random.byte();
    } else {
      // Sizes are mostly up to 300, and now and then up to 65,535, the largest that the 16-bit
      // size field of a regular record holds.
      record.data.resize(random.between(1, random.between(0, 9) == 0 ? 65'535 : 300));
      for (uint8_t& byte : record.data) byte = random.byte();
    }
  }
  return records;
}

TEST(ApplyRandom, ToolAgreesWithInMemoryApplication) {
  // A fixed seed makes every round repeatable, and SCOPED_TRACE names the failing round.
  sample_data::Random random(20261212);
  test_support::TempDir dir;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> image(random.between(0, 200'000));
    for (uint8_t& byte : image) byte = random.byte();
    const std::vector<Record> records = random_records(random, static_cast<long>(image.size()));
    // -1 means no truncation; otherwise the new length, up to 250,000, may shorten or lengthen the
    // image.
    const long truncation = random.between(0, 4) == 0 ? random.between(0, 250'000) : -1;
    const std::string patch = sample_data::encode_patch(records, truncation);
    test_support::write_file(dir.file("p.ips"), patch);
    const std::string before(image.begin(), image.end());
    test_support::write_file(dir.file("t.bin"), before);

    sample_data::apply_records(records, image);
    // The expected image is truncated or zero-extended to the same length, after the records are
    // applied.
    if (truncation >= 0) image.resize(truncation, 0);
    const test_support::ProcessResult result =
        test_support::run_program({VTIPS_PATH, "a", dir.file("p.ips"), dir.file("t.bin")});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::string applied = test_support::read_file(dir.file("t.bin"));
    // Comparing with == inside ASSERT_TRUE keeps a failure from printing both images in full.
    ASSERT_TRUE(applied == std::string(image.begin(), image.end()));
    // The in-memory apply must turn the same starting bytes and patch into exactly the file that
    // the tool wrote.
    ASSERT_TRUE(ips::apply_in_memory(before, patch) == applied);
  }
}

}  // namespace
