// "vtips c" on real files: the patch bytes, the lines written, the exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::bytes;
using test_support::read_file;
using test_support::run_program;
using test_support::write_file;
using vtips_test::PatchBuilder;

const std::string kCreating = "Création de p.ips...\n";
const std::string kSuccess = "\nPatch crée avec succès !\n";
// Header and end marker with nothing between: what identical inputs produce.
const std::string kNoDifference = "PATCHEOF";

// Runs "vtips c" with the arguments in the folder.
test_support::ProcessResult run_create(const std::vector<std::string>& args,
                                       const test_support::TempDir& dir) {
  std::vector<std::string> argv = {VTIPS_PATH, "c"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, {dir.path()});
}

std::string zeros(size_t n) {
  return std::string(n, '\0');
}

// Several sources may be given; the target is compared with each of them.
struct CreateCase {
  const char* name;
  std::vector<std::string> sources;
  std::string target;
  std::string patch;
  std::string progress;  // the progress lines between the two messages
};

// Each progress line is a block's start and length, six hex digits each, ended by a carriage
// return: the 14-byte tail at offset 16 shows as 000010 00000E. A target shorter than a source
// gets its length as a 3-byte number after the end marker.
std::vector<CreateCase> create_cases() {
  // An offset joins a block when the target differs there from any source: in abcdeg, d and e
  // match the first source but not abcxyz, so the block is 3 to 5; with sources of 18 and 3 bytes,
  // the 6-byte target's tail from 3 is a block and its length 6 is written for truncation.
  const std::string sixteen = "0123456789abcdef";
  // Between 0x11 at 2 and 0x22 at 8 lie five matching offsets and one block of 7; with 0x22 at 9
  // there are six and two blocks. The run case shows one progress line for its 22-byte block,
  // 000016, though the patch holds three records.
  return {
      {"identical files", {sixteen}, sixteen, kNoDifference, ""},
      {"empty target", {sixteen}, "", PatchBuilder().end_marker().number(0, 3).bytes(), ""},
      {"empty source: the whole target from 0",
       {""},
       "hello",
       PatchBuilder().regular(0, "hello").end_marker().bytes(),
       "000000 000005\r"},
      {"both empty", {""}, "", kNoDifference, ""},
      {"a longer target: its tail is one block, whatever its bytes",
       {sixteen},
       sixteen + "ab" + zeros(8) + "cdef",
       PatchBuilder().regular(16, "ab" + zeros(8) + "cdef").end_marker().bytes(),
       "000010 00000E\r"},
      {"a shorter target is truncated",
       {sixteen},
       "0123",
       PatchBuilder().end_marker().number(4, 3).bytes(),
       ""},
      {"one source longer, one shorter: tail and truncation",
       {sixteen + "XY", "012"},
       "012345",
       PatchBuilder().regular(3, "345").end_marker().number(6, 3).bytes(),
       "000003 000003\r"},
      {"a difference in the second source only counts",
       {"abcdef", "abcxyz"},
       "abcdeg",
       PatchBuilder().regular(3, "deg").end_marker().bytes(),
       "000003 000003\r"},
      {"0x1A, CR and LF are bytes like any other",
       {"\x1A\r\nabc"},
       "\x1A\n\rabc\x1A",
       PatchBuilder().regular(1, "\n\rabc\x1A").end_marker().bytes(),
       "000001 000006\r"},
      {"five matching offsets stay inside the block",
       {zeros(16)},
       bytes({0, 0, 0x11, 0, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0, 0}),
       PatchBuilder().regular(2, bytes({0x11, 0, 0, 0, 0, 0, 0x22})).end_marker().bytes(),
       "000002 000007\r"},
      {"six matching offsets end it",
       {zeros(16)},
       bytes({0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0}),
       PatchBuilder().regular(2, "\x11").regular(9, "\x22").end_marker().bytes(),
       "000002 000001\r000009 000001\r"},
      {"matching offsets up to the target's end belong to the last block",
       {zeros(8)},
       bytes({0, 0, 0x11, 0, 0, 0, 0, 0}),
       PatchBuilder().regular(2, bytes({0x11, 0, 0, 0, 0, 0})).end_marker().bytes(),
       "000002 000006\r"},
      {"a run in a block",
       {zeros(40)},
       zeros(4) + "\x01" + std::string(20, 'r') + "\x02" + zeros(14),
       PatchBuilder().regular(4, "\x01").run(5, 20, 'r').regular(25, "\x02").end_marker().bytes(),
       "000004 000016\r"},
  };
}

TEST(CreatePatch, WritesTheExpectedPatchAndLines) {
  int n = 0;
  for (const CreateCase& c : create_cases()) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    // The patch name comes first, then the sources in order, the target last.
    std::vector<std::string> argv = {VTIPS_PATH, "c", "p.ips"};
    for (const std::string& source : c.sources) {
      const std::string name = "s" + std::to_string(n++) + ".bin";
      write_file(dir.file(name), source);
      argv.push_back(name);
    }
    write_file(dir.file("t.bin"), c.target);
    argv.push_back("t.bin");
    const test_support::ProcessResult result = run_program(argv, {dir.path()});
    EXPECT_EQ(result.exit_status, 0);
    // With no block the progress part is empty and the two messages follow each other.
    EXPECT_EQ(result.err, kCreating + c.progress + kSuccess);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(dir.file("p.ips")), c.patch);
  }
}

TEST(CreatePatch, AnExistingPatchFileIsReplaced) {
  test_support::TempDir dir;
  // 100 bytes of x that must be replaced, not kept or appended to.
  write_file(dir.file("p.ips"), std::string(100, 'x'));
  write_file(dir.file("s.bin"), "same");
  write_file(dir.file("t.bin"), "same");
  const auto result = run_program({VTIPS_PATH, "c", "p.ips", "s.bin", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("p.ips")), kNoDifference);
}

TEST(CreatePatch, AMissingInputFailsBeforeThePatchIsTouched) {
  test_support::TempDir dir;
  write_file(dir.file("p.ips"), "keep me");
  write_file(dir.file("s.bin"), "abc");
  write_file(dir.file("t.bin"), "abd");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"missing second source",
       {"p.ips", "s.bin", "gone.bin", "t.bin"},
       "gone.bin: No such file or directory\n"},
      {"missing target", {"p.ips", "s.bin", "gone.bin"}, "gone.bin: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = run_create(c.args, dir);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, c.err);
    // The old content stays, so the inputs are opened before the patch is.
    EXPECT_EQ(read_file(dir.file("p.ips")), "keep me");
  }
}

TEST(CreatePatch, APatchThatCannotBeCreatedIsReported) {
  test_support::TempDir dir;
  write_file(dir.file("s.bin"), "abc");
  write_file(dir.file("t.bin"), "abd");
  const auto result =
      run_program({VTIPS_PATH, "c", "no/such/p.ips", "s.bin", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 1);
  // Only the system error, naming the patch path as given.
  EXPECT_EQ(result.err, "no/such/p.ips: No such file or directory\n");
}

// Creating the patch over one of the compared files would empty it before it
// is read; under any name that leads to the same file, it is refused.
TEST(CreatePatch, RefusesToReplaceAComparedFile) {
  test_support::TempDir dir;
  write_file(dir.file("s.bin"), "source bytes");
  write_file(dir.file("t.bin"), "target bytes");
  // hard.bin names the same file as s.bin.
  std::filesystem::create_hard_link(dir.file("s.bin"), dir.file("hard.bin"));
  std::filesystem::create_directory(dir.file("sub"));
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  // The patch name is always the first argument; ./s.bin is checked against the second of two
  // sources.
  std::vector<Case> cases = {
      {"the target itself", {"t.bin", "s.bin", "t.bin"}},
      {"the source itself", {"s.bin", "s.bin", "t.bin"}},
      {"the source by another spelling", {"sub/../s.bin", "s.bin", "t.bin"}},
      {"the second source", {"./s.bin", "t.bin", "s.bin", "t.bin"}},
      {"a hard link to the source", {"hard.bin", "s.bin", "t.bin"}},
  };
  // Wine makes no symbolic links; POSIX systems always do.
  std::error_code no_symbolic_links;
  // The error_code overload reports a failure instead of throwing, and the symbolic-link case is
  // only added when the link was made.
  std::filesystem::create_symlink("t.bin", dir.file("soft.bin"), no_symbolic_links);
  if (!no_symbolic_links) {
    cases.push_back({"a symbolic link to the target", {"soft.bin", "s.bin", "t.bin"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = run_create(c.args, dir);
    EXPECT_EQ(result.exit_status, 1);
    // The refusal names the patch as given, not the file it leads to.
    EXPECT_EQ(result.err,
              c.args[0] + ": le patch ne peut pas remplacer un des fichiers comparés\n");
    // Both compared files keep their bytes in every case.
    EXPECT_EQ(read_file(dir.file("s.bin")), "source bytes");
    EXPECT_EQ(read_file(dir.file("t.bin")), "target bytes");
  }
}

}  // namespace
