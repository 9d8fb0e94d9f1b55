// The assembler as the build runs it: it writes zozez.exe whole or not at all, and a
// failed assembly takes away the file an earlier one left, so that it cannot be shipped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::run_program;
using test_support::TempDir;
using test_support::write_file;

// Each test gets its own TempDir; output_ is zozez.exe inside it, and patches_written_ counts
// every file that patch_file puts beside it, so the directory's expected entry count is always
// known.
class Assembler : public testing::Test {
 protected:
  // Arguments go in the order front end, tool, patch, output; the image is added as a sixth only
  // when one is given.
  test_support::ProcessResult assemble(const std::string& patch, const std::string& image = "") {
    std::vector<std::string> argv = {ASSEMBLE_PATH, FRONT_END_PATH, VTIPS_PATH, patch, output_};
    if (!image.empty()) argv.push_back(image);
    return run_program(argv);
  }
  // Nothing at the output, and no temporary file beside it.
  void expect_no_output() {
    // The directory must hold exactly the files this test wrote through patch_file, so a leftover
    // temporary file or the old output makes the count differ.
    EXPECT_FALSE(file_exists(output_));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              patches_written_);
  }
  std::string patch_file(const std::string& bytes) {
    // Names run patch0.ips, patch1.ips and so on from the counter, so each call makes a new file
    // and the counter stays equal to the files written.
    const std::string path = dir_.file("patch" + std::to_string(patches_written_++) + ".ips");
    write_file(path, bytes);
    return path;
  }

  TempDir dir_;
  // Members are initialized in declaration order, so dir_ exists before its path is used here.
  std::string output_ = dir_.file("zozez.exe");
  long patches_written_ = 0;
};

TEST_F(Assembler, WritesAnExecutableFileEndingWithThePatch) {
  const test_support::ProcessResult result = assemble(PATCH_PATH);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::string file = read_file(output_);
  const std::string patch = read_file(PATCH_PATH);
  ASSERT_GT(file.size(), patch.size());
  EXPECT_TRUE(file.substr(file.size() - patch.size()) == patch);
  struct stat status {};
  ASSERT_EQ(stat(output_.c_str(), &status), 0);
  // 0111 is the execute bit for user, group and other; all three must be set.
  EXPECT_EQ(status.st_mode & 0111, 0111u);
  EXPECT_FALSE(file_exists(output_ + ".partial"));
}

TEST_F(Assembler, RefusesADamagedPatchAndRemovesTheEarlierFile) {
  const std::string whole = read_file(PATCH_PATH);
  const struct {
    const char* name;
    std::string patch;
    const char* says;
  } cases[] = {
      {"not a patch", "MZ, a program", "ce n'est pas un patch IPS"},
      {"cut in the middle", whole.substr(0, whole.size() / 2), "le patch s'arrête au milieu"},
      {"without its end marker", whole.substr(0, whole.size() - 3), "marque de fin"},
      {"bytes after the end marker", whole + "??", "2 octets après la marque de fin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first makes a good output, so the check below shows that the failing run removed
    // it, not merely that it never wrote one.
    ASSERT_EQ(assemble(PATCH_PATH).exit_status, 0);
    ASSERT_TRUE(file_exists(output_));
    const test_support::ProcessResult result = assemble(patch_file(c.patch));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    expect_no_output();
  }
}

TEST_F(Assembler, RemovesTheEarlierFileWhenAPieceIsMissing) {
  ASSERT_EQ(assemble(PATCH_PATH).exit_status, 0);
  const test_support::ProcessResult result = assemble(dir_.file("missing.ips"));
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("missing.ips: No such file or directory"), std::string::npos)
      << result.err;
  expect_no_output();
}

TEST_F(Assembler, ReplacesALinkAtTheOutputWithoutWritingThroughIt) {
  const std::string elsewhere = dir_.file("elsewhere");
  write_file(elsewhere, "untouched");
  // The output path is a link to another file; success must leave a plain file there and the
  // linked file unchanged.
  std::filesystem::create_symlink(elsewhere, output_);
  ASSERT_EQ(assemble(PATCH_PATH).exit_status, 0);
  EXPECT_FALSE(std::filesystem::is_symlink(output_));
  EXPECT_EQ(read_file(elsewhere), "untouched");
}

// The group's image must carry its copier header: the header is what every player's copy gets.
TEST_F(Assembler, RefusesAnImageWithoutItsHeaderAndRemovesTheEarlierFile) {
  const std::string image = read_file(IMAGE_PATH);
  ASSERT_EQ(assemble(PATCH_PATH, IMAGE_PATH).exit_status, 0);
  // substr(512) drops the image's first 512 bytes; the refusal names 2097152 bytes, the length
  // left once they are gone.
  const test_support::ProcessResult result = assemble(PATCH_PATH, patch_file(image.substr(512)));
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("l'image fait 2097152 octets"), std::string::npos) << result.err;
  expect_no_output();
}

}  // namespace
