// How one difference block is cut into run records and regular records.
#include "vtips/block_encoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/test_support.h"
#include "tests/vtips/create/patch_records.h"
#include "vtips/byte_reader.h"
#include "vtips/stream.h"

namespace {

using vtips_test::regular;
using vtips_test::run;

constexpr long E = 0x454F46;  // the end-marker offset

// Builds count copies of one byte value; the cases use 0xAA, which distinct never produces.
std::string rep(size_t count, int value) {
  return std::string(count, static_cast<char>(value));
}

// count bytes of which no two neighbours are equal and none is 0xAA.
std::string distinct(size_t count) {
  std::string out;
  // Values cycle through 1 to 100, so even the wrap from 100 back to 1 keeps neighbours different,
  // and 0xAA, 170, is out of range.
  for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(i % 100 + 1));
  return out;
}

std::string cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

void write_at(const std::string& path, off_t offset, const std::string& bytes) {
  // No O_TRUNC: each case uses its own file name, and a pwrite at a large offset, near E, leaves
  // the bytes before it reading as zeros.
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

std::string read_at(const std::string& path, off_t offset, size_t count) {
  std::string out(count, '\0');
  const int fd = open(path.c_str(), O_RDONLY);
  // A short read fails the expectation but still returns count bytes, the unread part zero.
  EXPECT_EQ(pread(fd, out.data(), count, offset), static_cast<ssize_t>(count));
  close(fd);
  return out;
}

// Encodes the block [start, start + block size) of the target file and
// returns the patch bytes written, framed as a whole patch.
std::string encode(const std::string& target, off_t start, off_t end) {
  // open_memstream gathers what encode_patch_block writes; buffer and size are only settled once
  // the stream is closed, so the copy comes after fclose.
  char* buffer = nullptr;
  size_t size = 0;
  FILE* patch = open_memstream(&buffer, &size);
  vtips::Stream target_stream = vtips::my_fopen(target.c_str(), "rb", nullptr);
  vtips::ByteReader reader(target_stream.get());
  vtips::encode_patch_block(patch, reader, start, end);
  std::fclose(patch);
  // The header and end marker around the records let parse_patch read the result as a complete
  // patch.
  std::string bytes = "PATCH" + std::string(buffer, size) + "EOF";
  std::free(buffer);
  return bytes;
}

// A case's bytes are written from start minus the length of before, so a record moved back ahead
// of the block still finds the target byte it must carry.
struct BlockCase {
  const char* name;
  long start;          // the block's first offset
  std::string before;  // target bytes just before the block, outside it
  std::string block;
  std::vector<std::string> records;
};

// One table for the cuts: the 9/8 and 13/14 run boundaries, the 65,535-byte
// limits, and no record beginning at the end-marker offset.
std::vector<BlockCase> block_cases() {
  const int A = 0xAA;
  // Read from the table: a run inside a regular record splits it only from 14 equal bytes; a
  // closing run of 10 or 13 becomes a run record but 8 does not; an opening run needs 9; every
  // record holds at most 65,535 bytes; and no record begins at E, so it starts at E - 1 or the
  // record before takes one more byte and the next begins at E + 1.
  return {
      {"14 equal bytes end a regular record",
       0,
       "",
       cat({"\x01\x02", rep(14, A), "\x03"}),
       {regular(0, 2), run(2, 14, A), regular(16, 1)}},
      {"13 equal bytes stay inside it",
       0,
       "",
       cat({"\x01\x02", rep(13, A), "\x03"}),
       {regular(0, 16)}},
      {"a closing run of 10 gets a run record",
       0,
       "",
       cat({"\x01\x02", rep(10, A)}),
       {regular(0, 2), run(2, 10, A)}},
      {"a closing run of 13 gets a run record",
       0,
       "",
       cat({"\x01\x02", rep(13, A)}),
       {regular(0, 2), run(2, 13, A)}},
      {"a closing run of 8 stays regular", 0, "", cat({"\x01\x02", rep(8, A)}), {regular(0, 10)}},
      {"an opening run of 9 is a run record",
       0,
       "",
       cat({rep(9, A), "\x01"}),
       {run(0, 9, A), regular(9, 1)}},
      {"an opening run of 8 is regular", 0, "", cat({rep(8, A), "\x01"}), {regular(0, 9)}},
      {"a run of 9 to 13 inside stays regular",
       0,
       "",
       cat({"\x01", rep(11, A), "\x02"}),
       {regular(0, 13)}},
      {"a one-byte block", 7, "", "\x05", {regular(7, 1)}},
      {"runs stop at 65,535", 0, "", rep(70'000, A), {run(0, 65'535, A), run(65'535, 4'465, A)}},
      {"what is left after 65,535 may be regular",
       0,
       "",
       rep(65'540, A),
       {run(0, 65'535, A), regular(65'535, 5)}},
      {"regular records stop at 65,535",
       0,
       "",
       distinct(100'000),
       {regular(0, 65'535), regular(65'535, 34'465)}},
      {"a regular record at its limit ends inside a run",
       0,
       "",
       cat({distinct(65'530), rep(20, A)}),
       {regular(0, 65'535), run(65'535, 15, A)}},
      {"a run of 9 to 13 at the regular limit stays in it",
       0,
       "",
       cat({distinct(65'525), rep(20, A)}),
       {regular(0, 65'535), run(65'535, 10, A)}},
      {"a record that would begin at E takes the byte before it",
       E - 9,
       "",
       cat({rep(9, A), "\x01\x02"}),
       {run(E - 9, 9, A), regular(E - 1, 3)}},
      {"a regular record cut before a run at E takes one more byte",
       E - 6,
       "",
       cat({distinct(6), rep(17, A)}),
       {regular(E - 6, 7), run(E + 1, 16, A)}},
      {"a block beginning at E begins at E - 1",
       E,
       "\x55",
       rep(17, A),
       {regular(E - 1, 2), run(E + 1, 16, A)}},
      {"a closing run from E leaves its first byte to the record before",
       E - 6,
       "",
       cat({distinct(6), rep(9, A)}),
       {regular(E - 6, 7), regular(E + 1, 8)}},
  };
}

TEST(EncodePatchBlock, CutsBlocksIntoRecordsAsTabled) {
  test_support::TempDir dir;
  int n = 0;
  // A fresh file per case, t0, t1 and so on, since write_at does not truncate.
  for (const BlockCase& c : block_cases()) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.file("t" + std::to_string(n++));
    write_at(target, c.start - static_cast<long>(c.before.size()), c.before + c.block);
    const vtips_test::ParsedPatch patch = vtips_test::parse_patch(
        encode(target, c.start, c.start + static_cast<long>(c.block.size())));
    ASSERT_TRUE(patch.valid);
    // Worked example: 65,525 distinct bytes and 20 of 0xAA give a regular record that fills its
    // 65,535 bytes with 10 of the run, and the 10 left become a run record.
    EXPECT_EQ(vtips_test::record_texts(patch), c.records);
    for (const vtips_test::PatchRecord& record : patch.records) {
      // Runs are checked by their text alone; every regular record must carry the target's bytes
      // at its offset, including one moved back to E - 1 that carries the 0x55 before the block.
      if (record.is_run) continue;
      EXPECT_TRUE(record.data == read_at(target, record.offset, record.data.size()))
          << record.text << " does not carry the target's bytes";
    }
  }
}

}  // namespace
