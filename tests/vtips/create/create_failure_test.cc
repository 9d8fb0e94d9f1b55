// A patch that cannot be written completely is a failure, never a success.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_support.h"

namespace {

using test_support::run_program;
using test_support::write_file;

const std::string kSuccess = "Patch crée avec succès !";

std::string random_bytes(size_t count) {
  std::mt19937 random(3);
  std::string out(count, '\0');
  for (char& byte : out) byte = static_cast<char>(random());
  return out;
}

TEST(CreateFailure, AFullDiskOrFileSizeLimitIsReported) {
  test_support::TempDir dir;
  // Few records are flushed only when the patch is closed; many fill the
  // stream's buffer again and again while the blocks are written.
  write_file(dir.file("s.bin"), std::string(400'000, '\0'));
  write_file(dir.file("same.bin"), std::string(400'000, '\0'));
  write_file(dir.file("t.bin"), random_bytes(400'000));
  struct Case {
    const char* name;
    std::string patch;
    std::string target;
    off_t size_limit;
    std::string error;
  } cases[] = {
      {"full device, small patch", "/dev/full", "same.bin", -1, "No space left on device"},
      {"full device, large patch", "/dev/full", "t.bin", -1, "No space left on device"},
      {"file size limit 0, small patch", "p.ips", "same.bin", 0, "File too large"},
      {"file size limit, large patch", "p.ips", "t.bin", 10'000, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "c", c.patch, "s.bin", c.target}, {dir.path(), c.size_limit});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("\n" + c.patch + ": " + c.error + "\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find(kSuccess), std::string::npos);
  }
}

}  // namespace
