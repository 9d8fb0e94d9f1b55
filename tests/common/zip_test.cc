// The zip reader on archives that Python's zipfile writes, some with a few
// bytes changed and some put together record by record (tests/support/make_zips.py),
// read from real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "common/zip/member_reader.h"
#include "common/zip/zip_directory.h"
#include "common/zip/zlib_inflater.h"
#include "tests/support/test_support.h"

namespace common {

void PrintTo(ZipFault fault, std::ostream* out) {
  *out << name_of(fault);
}

namespace {

constexpr std::uint64_t kSmall = ZIP_FIXTURES_SMALL_LENGTH;
constexpr std::uint64_t kImageLengths[] = {kSmall, kSmall + 512, 2'097'152, 2'097'664};

std::string fixture(const std::string& name) {
  return std::string(ZIP_FIXTURES) + "/" + name;
}

bool is_image_length(std::uint64_t size) {
  for (const std::uint64_t length : kImageLengths) {
    if (size == length) return true;
  }
  return false;
}

// An archive read from its file at each call, as the installer reads its own open file.
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(const std::string& path)
      : file_(test_support::utf8_path(path), std::ios::binary),
        size_(std::filesystem::file_size(test_support::utf8_path(path))) {}
  std::uint64_t size() const override { return size_; }
  bool read_at(std::uint64_t offset, void* buffer, std::size_t count) override {
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return file_.gcount() == static_cast<std::streamsize>(count);
  }

 private:
  std::ifstream file_;
  std::uint64_t size_;
};

// The zlib inflater, counting the bytes that it inflates in all.
class CountingInflater final : public Inflater {
 public:
  bool restart() override { return inner_->restart(); }
  InflateStep inflate(const std::uint8_t* input, std::size_t input_size, bool input_ends,
                      std::uint8_t* output, std::size_t output_size) override {
    const InflateStep step = inner_->inflate(input, input_size, input_ends, output, output_size);
    inflated += step.produced;
    return step;
  }
  std::uint64_t inflated = 0;

 private:
  std::unique_ptr<Inflater> inner_ = make_zlib_inflater();
};

struct Streamed {
  std::string bytes;
  ZipFault fault = ZipFault::kNone;
  bool finished = false;
};

// Reads a member to its end in pieces of an odd size, as the installer copies it.
Streamed stream(ByteSource& source, const ZipEntry& entry, Inflater& inflater) {
  MemberReader reader(source, entry, inflater);
  Streamed streamed;
  std::uint8_t buffer[4099];
  for (std::size_t got; (got = reader.read(buffer, sizeof buffer)) > 0;) {
    EXPECT_LE(got, sizeof buffer);
    streamed.bytes.append(reinterpret_cast<const char*>(buffer), got);
  }
  EXPECT_EQ(reader.read(buffer, sizeof buffer), 0u) << "a stream that ended stays ended";
  streamed.fault = reader.fault();
  streamed.finished = reader.finished();
  return streamed;
}

// The one member of interest of an archive that can be read.
std::optional<ZipEntry> only_member(ByteSource& source) {
  const ZipDirectory directory = read_zip_directory(source, is_image_length);
  EXPECT_EQ(directory.fault, ZipFault::kNone);
  EXPECT_EQ(directory.members.size(), 1u);
  if (directory.members.size() != 1) return std::nullopt;
  return directory.members[0];
}

// A test's name: its archive's, without ".zip".
template <typename Case>
std::string archive_name(const testing::TestParamInfo<Case>& info) {
  const std::string name = info.param.archive;
  return name.substr(0, name.find('.'));
}

struct ImageCase {
  const char* archive;
  const char* member;
  const char* bytes;
};

class ZipImageTest : public testing::TestWithParam<ImageCase> {};

// The member of an image's length comes out whole, checked, whatever the other members are.
TEST_P(ZipImageTest, StreamsTheImage) {
  FileByteSource source(fixture(GetParam().archive));
  const std::optional<ZipEntry> member = only_member(source);
  ASSERT_TRUE(member);
  const ZipEntry& entry = *member;
  EXPECT_EQ(entry.name, GetParam().member);
  EXPECT_EQ(entry.fault, ZipFault::kNone);
  CountingInflater inflater;
  const Streamed streamed = stream(source, entry, inflater);
  EXPECT_EQ(streamed.fault, ZipFault::kNone);
  EXPECT_TRUE(streamed.finished);
  EXPECT_TRUE(streamed.bytes == test_support::read_file(fixture(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(Archives, ZipImageTest,
                         testing::Values(ImageCase{"stored.zip", "Korvath (J).sfc", "image.bin"},
                                         ImageCase{"deflated.zip", "korvath.smc", "headered.bin"},
                                         ImageCase{"descriptor.zip", "korvath.sfc", "image.bin"},
                                         ImageCase{"comment.zip", "korvath.sfc", "image.bin"},
                                         ImageCase{"others_unreadable.zip", "korvath.sfc",
                                                   "image.bin"},
                                         ImageCase{"big.zip", "Korvath (Japan).sfc", "big.bin"}),
                         archive_name<ImageCase>);

// Every member of an image's length is listed in order, and one inflater serves them all.
TEST(ZipDirectoryTest, SeveralMembersOfInterest) {
  FileByteSource source(fixture("several.zip"));
  const ZipDirectory directory = read_zip_directory(source, is_image_length);
  ASSERT_EQ(directory.fault, ZipFault::kNone);
  const struct {
    const char* name;
    const char* bytes;
  } expected[] = {
      {"decoy.sfc", "decoy.bin"}, {"roms/korvath.sfc", "image.bin"}, {"other.smc", "headered.bin"}};
  ASSERT_EQ(directory.members.size(), std::size(expected));
  CountingInflater inflater;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(directory.members[i].name, expected[i].name);
    const Streamed streamed = stream(source, directory.members[i], inflater);
    EXPECT_TRUE(streamed.finished);
    EXPECT_TRUE(streamed.bytes == test_support::read_file(fixture(expected[i].bytes)));
  }
}

struct ArchiveFaultCase {
  const char* archive;
  ZipFault fault;
};

class ZipArchiveFaultTest : public testing::TestWithParam<ArchiveFaultCase> {};

// An archive that cannot be read says why and lists no member.
TEST_P(ZipArchiveFaultTest, RefusesTheArchive) {
  FileByteSource source(fixture(GetParam().archive));
  const ZipDirectory directory = read_zip_directory(source, is_image_length);
  EXPECT_EQ(directory.fault, GetParam().fault);
  EXPECT_TRUE(directory.members.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipArchiveFaultTest,
    testing::Values(ArchiveFaultCase{"zip64_archive.zip", ZipFault::kZip64},
                    ArchiveFaultCase{"truncated.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"directory_size_wrong.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"absurd_count.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"overlapping.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"out_of_bounds.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"name_past_directory.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"not_a_zip.zip", ZipFault::kDamaged},
                    ArchiveFaultCase{"empty.zip", ZipFault::kDamaged}),
    archive_name<ArchiveFaultCase>);

struct MemberFaultCase {
  const char* archive;
  ZipFault in_directory;  // what the directory entry shows already
  ZipFault when_read;     // what reading the member ends with
};

class ZipMemberFaultTest : public testing::TestWithParam<MemberFaultCase> {};

// A member that cannot give the image ends its stream with the fault, never
// having yielded or inflated more than its declared size, and one byte to tell.
TEST_P(ZipMemberFaultTest, EndsTheStreamWithTheFault) {
  FileByteSource source(fixture(GetParam().archive));
  const std::optional<ZipEntry> member = only_member(source);
  ASSERT_TRUE(member);
  const ZipEntry& entry = *member;
  EXPECT_EQ(entry.fault, GetParam().in_directory);
  CountingInflater inflater;
  const Streamed streamed = stream(source, entry, inflater);
  EXPECT_EQ(streamed.fault, GetParam().when_read);
  EXPECT_FALSE(streamed.finished);
  EXPECT_LE(streamed.bytes.size(), entry.uncompressed_size);
  EXPECT_LE(inflater.inflated, entry.uncompressed_size + 1);
  if (GetParam().in_directory != ZipFault::kNone) {
    EXPECT_EQ(inflater.inflated, 0u) << "a fault that the directory shows costs no inflating";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, ZipMemberFaultTest,
    testing::Values(
        MemberFaultCase{"encrypted.zip", ZipFault::kEncrypted, ZipFault::kEncrypted},
        MemberFaultCase{"bzip2.zip", ZipFault::kUnsupportedMethod, ZipFault::kUnsupportedMethod},
        MemberFaultCase{"zip64_central.zip", ZipFault::kZip64, ZipFault::kZip64},
        MemberFaultCase{"zip64_local.zip", ZipFault::kNone, ZipFault::kZip64},
        MemberFaultCase{"stored_size_lie.zip", ZipFault::kSizeMismatch, ZipFault::kSizeMismatch},
        MemberFaultCase{"bad_local_header.zip", ZipFault::kNone, ZipFault::kDamaged},
        MemberFaultCase{"corrupt_deflate.zip", ZipFault::kNone, ZipFault::kCorruptData},
        MemberFaultCase{"truncated_deflate.zip", ZipFault::kNone, ZipFault::kCorruptData},
        MemberFaultCase{"wrong_crc.zip", ZipFault::kNone, ZipFault::kCrcMismatch},
        MemberFaultCase{"size_longer.zip", ZipFault::kNone, ZipFault::kSizeMismatch},
        MemberFaultCase{"size_shorter.zip", ZipFault::kNone, ZipFault::kSizeMismatch},
        MemberFaultCase{"size_beyond_deflate.zip", ZipFault::kSizeMismatch,
                        ZipFault::kSizeMismatch}),
    archive_name<MemberFaultCase>);

// An archive that shrinks after its directory was read ends the stream, not the program.
TEST(ZipMemberTest, FileThatShrinksEndsTheStream) {
  test_support::TempDir folder;
  const std::string path = folder.file("shrinking.zip");
  std::filesystem::copy_file(test_support::utf8_path(fixture("deflated.zip")),
                             test_support::utf8_path(path));
  FileByteSource source(path);
  const ZipDirectory directory = read_zip_directory(source, is_image_length);
  ASSERT_EQ(directory.members.size(), 1u);
  std::filesystem::resize_file(test_support::utf8_path(path), 30000);
  CountingInflater inflater;
  const Streamed streamed = stream(source, directory.members[0], inflater);
  EXPECT_EQ(streamed.fault, ZipFault::kReadFailed);
}

// The members of interest are those the caller's filter takes: others are not listed.
TEST(ZipDirectoryTest, FilterChoosesTheMembers) {
  FileByteSource source(fixture("several.zip"));
  const ZipDirectory directory =
      read_zip_directory(source, [](std::uint64_t size) { return size == kSmall + 512; });
  ASSERT_EQ(directory.members.size(), 1u);
  EXPECT_EQ(directory.members[0].name, "other.smc");
}

}  // namespace
}  // namespace common
