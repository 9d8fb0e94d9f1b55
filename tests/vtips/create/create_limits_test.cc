// The offsets that records cannot begin at: the end marker's and those of
// 16 MB and beyond; the truncation length's limit; file lengths beyond 32 bits. Large files are
// sparse: only a few bytes are written.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using vtips_test::PatchBuilder;

constexpr off_t kMb16 = off_t{1} << 24;
const std::string kCreating = "Création de p.ips...\n";
const std::string kSuccess = "\nPatch crée avec succès !\n";
const std::string kIgnored = "Attention: Les différences au delà de 16 Mo seront ignorées\n";
const std::string kNoTruncation = "Attention: Impossible de tronquer au delà de 16 Mo\n";

struct Poke {
  off_t offset;
  std::string bytes;
};

// A file of size bytes, zero except for the pokes.
void make_sparse(const std::string& path, off_t size, std::initializer_list<Poke> pokes = {}) {
  test_support::write_file(path, "");
  test_support::set_file_length(path, size);
  for (const Poke& poke : pokes) test_support::write_at(path, poke.offset, poke.bytes);
}

test_support::ProcessResult create(const test_support::TempDir& dir) {
  return run_program({VTIPS_PATH, "c", "p.ips", "s.bin", "t.bin"}, {dir.path()});
}

TEST(CreateLimits, DifferencesAtAndBeyond16MbAreLeftOutWithAWarning) {
  test_support::TempDir dir;
  make_sparse(dir.file("s.bin"), kMb16 + 100);
  make_sparse(dir.file("t.bin"), kMb16 + 100, {{100, "a"}, {kMb16, "b"}, {kMb16 + 50, "c"}});
  const auto result = create(dir);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, kCreating + "000064 000001\r" + kIgnored + kSuccess);
  EXPECT_EQ(read_file(dir.file("p.ips")), PatchBuilder().regular(100, "a").end_marker().bytes());
}

TEST(CreateLimits, ABlockRunningPast16MbIsCutThere) {
  test_support::TempDir dir;
  // The target runs on past the source's end, so the block reaches its end.
  make_sparse(dir.file("s.bin"), kMb16 - 3);
  make_sparse(dir.file("t.bin"), kMb16 + 10, {{kMb16 - 3, "xyz"}});
  const auto result = create(dir);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, kCreating + "FFFFFD 000003\r" + kIgnored + kSuccess);
  EXPECT_EQ(read_file(dir.file("p.ips")),
            PatchBuilder().regular(kMb16 - 3, "xyz").end_marker().bytes());
}

TEST(CreateLimits, MatchingBytesPast16MbAtTheEndCutTheBlockWithoutWarning) {
  test_support::TempDir dir;
  make_sparse(dir.file("s.bin"), kMb16 + 3);
  make_sparse(dir.file("t.bin"), kMb16 + 3, {{kMb16 - 2, "d"}});
  const auto result = create(dir);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, kCreating + "FFFFFE 000002\r" + kSuccess);
  EXPECT_EQ(read_file(dir.file("p.ips")),
            PatchBuilder().regular(kMb16 - 2, std::string("d\0", 2)).end_marker().bytes());
}

TEST(CreateLimits, TruncationLengthUpTo16Mb) {
  struct Case {
    const char* name;
    off_t target_size;
    std::string patch;
    std::string warning;
  } cases[] = {
      {"just below 16 MB", kMb16 - 1, PatchBuilder().end_marker().number(kMb16 - 1, 3).bytes(), ""},
      {"16 MB cannot be written", kMb16, "PATCHEOF", kNoTruncation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    make_sparse(dir.file("s.bin"), c.target_size + 1);
    make_sparse(dir.file("t.bin"), c.target_size);
    const auto result = create(dir);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, kCreating + c.warning + kSuccess);
    EXPECT_EQ(read_file(dir.file("p.ips")), c.patch);
  }
}

// The block begins at the end-marker offset, so its first record begins one
// byte earlier, where the files agree.
TEST(CreateLimits, NoRecordBeginsAtTheEndMarkerOffset) {
  constexpr off_t E = 0x454F46;
  test_support::TempDir dir;
  make_sparse(dir.file("s.bin"), E + 40, {{E - 1, "U"}});
  make_sparse(dir.file("t.bin"), E + 40, {{E - 1, "U" + std::string(17, '\xAA')}});
  const auto result = create(dir);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, kCreating + "454F46 000011\r" + kSuccess);
  EXPECT_EQ(read_file(dir.file("p.ips")),
            PatchBuilder().regular(E - 1, "U\xAA").run(E + 1, 16, 0xAA).end_marker().bytes());
}

// A 32-bit length would wrap to 5 here and lose the truncation.
TEST(CreateLimits, ASourceBeyond4GibStillTruncates) {
  test_support::TempDir dir;
  make_sparse(dir.file("s.bin"), (off_t{1} << 32) + 5);
  make_sparse(dir.file("t.bin"), 10);
  const auto result = create(dir);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("p.ips")), PatchBuilder().end_marker().number(10, 3).bytes());
}

}  // namespace
