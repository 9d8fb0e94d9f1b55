// A read that fails is reported with the file's name and never taken for the
// end of the file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "tests/support/test_support.h"
#include "vtips/byte_reader.h"

namespace {

using test_support::read_file;
using test_support::write_file;

// Reads of a folder's descriptor fail with EISDIR: a real failed read.
TEST(ReadError, AByteReaderTellsAFailedReadFromTheEnd) {
  test_support::TempDir dir;
  FILE* const folder = std::fopen(dir.path().c_str(), "rb");
  ASSERT_NE(folder, nullptr);
  {
    vtips::ByteReader reader(folder);
    EXPECT_EQ(reader.get(), EOF);
    EXPECT_FALSE(reader.fill());
    EXPECT_EQ(reader.error_number(), EISDIR);
    reader.seek(0);
    EXPECT_EQ(reader.get(), EOF);
    EXPECT_EQ(reader.error_number(), EISDIR);
  }
  std::fclose(folder);

  write_file(dir.file("f"), "abc");
  FILE* const file = std::fopen(dir.file("f").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  {
    vtips::ByteReader reader(file);
    EXPECT_EQ(reader.get(), 'a');
    reader.seek(3);
    EXPECT_EQ(reader.get(), EOF);
    EXPECT_EQ(reader.error_number(), 0);
  }
  std::fclose(file);
}

// The process's own memory file opens, but reading its first page fails with EIO.
TEST(ReadError, APatchThatCannotBeReadIsReportedAndNeverCalledInvalid) {
  test_support::TempDir dir;
  write_file(dir.file("t.smc"), "target");
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", "/proc/self/mem", "t.smc"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "/proc/self/mem: Input/output error\n");
  EXPECT_EQ(read_file(dir.file("t.smc")), "target");
}

}  // namespace
