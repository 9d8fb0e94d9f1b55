// The files given to the page: named as given, beside the others given with them and in place of
// the set given before, and read through the browser a window at a time.
#include "front_end/web/given_files.h"

#include <gtest/gtest.h>

#include <map>

#include "front_end/core/failure.h"

namespace front_end {
namespace {

// Files of the browser, in memory; counts the reads, as each costs a trip to the browser.
class MemorySource : public GivenFileSource {
 public:
  std::map<int, std::string> files;
  int reads = 0;

  std::int64_t read(int index, std::int64_t offset, char* out, std::int64_t count) override {
    ++reads;
    const std::string& file = files.at(index);
    if (offset >= static_cast<std::int64_t>(file.size())) return 0;
    const std::string part =
        file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    std::copy(part.begin(), part.end(), out);
    return static_cast<std::int64_t>(part.size());
  }
};

TEST(GivenFiles, NamesAsGiven) {
  GivenFiles files;
  EXPECT_TRUE(files.names().empty());
  const struct {
    std::string given;  // UTF-8, as the browser names the file
    std::string kept;   // its name for the installer
  } cases[] = {
      {"korvath.sfc", "korvath.sfc"},
      {"Rom européenne (1).smc", "Rom européenne (1).smc"},
      {"コルヴァス.sfc", "コルヴァス.sfc"},
      {"C:\\roms\\krv.smc", "krv.smc"},
      {"../krv.smc", "krv.smc"},
      {"..", "rom"},
      {"", "rom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    files.start_set();
    files.add(c.given, GivenKind::kFile, 7, 0);
    EXPECT_EQ(files.names(), std::vector<std::string>{c.kept});
    EXPECT_EQ(files.kind_of(c.kept), NameKind::kRegularFile);
  }
}

// Several things given at once stand side by side, in byte order; the same name again stands for
// the last one; a folder is named but holds no file; a new set replaces the old.
TEST(GivenFiles, ASetOfFiles) {
  GivenFiles files;
  files.start_set();
  files.add("zozez.zip", GivenKind::kFile, 1, 0);
  files.add("krv.smc", GivenKind::kFile, 2, 1);
  files.add("roms", GivenKind::kFolder, 0, 2);
  files.add("Korvath.sfc", GivenKind::kFile, 3, 3);
  files.add("krv.smc", GivenKind::kFile, 4, 4);
  EXPECT_EQ(files.names(),
            (std::vector<std::string>{"Korvath.sfc", "krv.smc", "roms", "zozez.zip"}));
  const std::vector<FolderEntry> regular = files.regular_files();
  ASSERT_EQ(regular.size(), 3u);
  EXPECT_EQ(regular[1].name, "krv.smc");
  EXPECT_EQ(regular[1].length, 4);
  EXPECT_EQ(files.kind_of("roms"), NameKind::kFolder);
  EXPECT_EQ(files.kind_of("other.smc"), NameKind::kNothing);
  MemorySource source;
  EXPECT_EQ(files.open("roms", source), nullptr);
  EXPECT_EQ(files.open("other.smc", source), nullptr);
  files.start_set();
  EXPECT_TRUE(files.names().empty());
  EXPECT_EQ(files.kind_of("krv.smc"), NameKind::kNothing);
}

// A file given is read through the source, a window at a time: reading it whole in small pieces,
// then again once opened anew, costs one read of the browser; a read past a window, or after the
// reads were let go, another. Nothing is ever written to it.
TEST(GivenFiles, ReadAWindowAtATime) {
  GivenFiles files;
  MemorySource source;
  std::string bytes(GivenFiles::kWindow + 1000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  source.files[5] = bytes;
  source.files[6] = "short";
  files.start_set();
  files.add("big.zip", GivenKind::kFile, static_cast<std::int64_t>(bytes.size()), 5);
  files.add("small.smc", GivenKind::kFile, 5, 6);
  const auto read_all = [&](const std::string& name) {
    const std::unique_ptr<RandomAccessFile> file = files.open(name, source);
    std::string read;
    char block[4096];
    for (std::int64_t got;
         (got = file->read_at(static_cast<std::int64_t>(read.size()), block, sizeof block)) > 0;) {
      read.append(block, static_cast<std::size_t>(got));
    }
    return read;
  };
  EXPECT_EQ(read_all("big.zip"), bytes);
  EXPECT_EQ(source.reads, 2) << "a window, then the rest";
  EXPECT_EQ(read_all("small.smc"), "short");
  EXPECT_EQ(read_all("small.smc"), "short");
  EXPECT_EQ(source.reads, 3) << "read once for both";
  files.forget_reads();
  EXPECT_EQ(read_all("small.smc"), "short");
  EXPECT_EQ(source.reads, 4);
  const std::unique_ptr<RandomAccessFile> file = files.open("small.smc", source);
  EXPECT_EQ(file->size(), 5);
  char byte = 0;
  EXPECT_EQ(file->read_at(5, &byte, 1), 0);
  EXPECT_EQ(file->read_at(-1, &byte, 1), 0);
  EXPECT_THROW(file->write_at(0, "x", 1), PlatformFailure);
}

}  // namespace
}  // namespace front_end
