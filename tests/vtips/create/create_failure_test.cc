// A patch that cannot be written completely is a failure, never a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "tests/support/test_support.h"

namespace {

using test_support::run_program;
using test_support::write_file;

// Only its absence is checked: a failed write must never end with this message.
const std::string kSuccess = "Patch crée avec succès !";

// The fixed seed gives the same bytes every run; against an all-zero source they differ almost
// everywhere, so the patch is large.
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
  // same.bin equals s.bin, so that patch is header and end marker only.
  write_file(dir.file("same.bin"), std::string(400'000, '\0'));
  write_file(dir.file("t.bin"), random_bytes(400'000));
  struct Case {
    const char* name;
    std::string patch;
    std::string target;
    // With a limit of 0 not even the header fits; with 10,000 the large patch fails while its
    // records are written.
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
    // The error stands on its own line after the earlier output and names the patch as given.
    EXPECT_NE(result.err.find("\n" + c.patch + ": " + c.error + "\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find(kSuccess), std::string::npos);
  }
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(CreateFailure, AFailedCreationLeavesTheEarlierPatchAndNoTemporaryFile) {
  test_support::TempDir dir;
  write_file(dir.file("s.bin"), std::string(400'000, '\0'));
  write_file(dir.file("t.bin"), random_bytes(400'000));
  // A valid patch that no run here could write, so any replacement or truncation shows.
  const std::string earlier = "PATCH\x00\x00\x01\x00\x01zEOF";
  struct Case {
    const char* name;
    std::string patch;  // the name given; out.ips or a link to it
    off_t size_limit;
  } cases[] = {
      {"the header cannot be written", "out.ips", 0},
      {"the records cannot be written", "out.ips", 10'000},
      {"through a link to the earlier patch", "link.ips", 10'000},
  };
  // Made once before the cases; each case rewrites out.ips, the file it points to, with the
  // earlier patch.
  std::filesystem::create_symlink("out.ips", dir.file("link.ips"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("out.ips"), earlier);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "c", c.patch, "s.bin", "t.bin"}, {dir.path(), c.size_limit});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find(c.patch + ": File too large\n"), std::string::npos) << result.err;
    EXPECT_EQ(test_support::read_file(dir.file("out.ips")), earlier);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ips")));
    // Exactly the starting names remain: no temporary file is left and link.ips is still the link.
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"s.bin", "t.bin", "out.ips", "link.ips"}));
  }
}

}  // namespace
