// Names that lead to something other than a plain file of their own: a link
// to the patch, a FIFO, a device. A FIFO may carry the patch; nothing else
// but a regular file is read or written, and the tool never waits on one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;
using vtips_test::PatchBuilder;

const std::string kTarget = "0123456789abcdef";

// Feeds bytes into a FIFO from a thread for one run of the tool; if the tool
// never opens it, the writer is released when the feeder goes away.
class FifoFeeder {
 public:
  // Creates the FIFO, then a thread opens it for writing; the open blocks until a reader appears.
  // The thread writes all bytes, looping over partial writes, and stops on an error.
  FifoFeeder(const std::string& path, const std::string& bytes) : path_(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer_ = std::thread([path, bytes] {
      const int fd = open(path.c_str(), O_WRONLY);
      if (fd < 0) return;
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      close(fd);
    });
  }
  // Opens a nonblocking reader so a writer still stuck in open() returns. It joins the thread,
  // then closes the reader and removes the FIFO. This lets the next case create it again.
  ~FifoFeeder() {
    // A reader of our own lets a writer still waiting in open() go on.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    if (fd >= 0) close(fd);
    unlink(path_.c_str());
  }

 private:
  std::string path_;
  std::thread writer_;
};

// TMPDIR for the programs run while it lives.
class TemporaryFolderSetting {
 public:
  // Overwrites TMPDIR. The destructor removes it rather than restoring an earlier value.
  explicit TemporaryFolderSetting(const std::string& folder) {
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderSetting() { unsetenv("TMPDIR"); }
};

// TMPDIR points at an empty folder, so the final check shows whether the tool left a copy of the
// patch there.
TEST(SpecialFiles, APatchThroughAFifoIsCheckedWholeBeforeTheTargetIsTouched) {
  test_support::TempDir dir;
  std::filesystem::create_directory(dir.file("tmp"));
  const TemporaryFolderSetting temporary_folder(dir.file("tmp"));
  const std::string patch =
      PatchBuilder().regular(2, "XY").run(0x20000, 3, 'r').end_marker().bytes();
  // Expected result: "XY" at 2, zeros up to 0x20000, then three 'r'.
  std::string patched = kTarget;
  patched.replace(2, 2, "XY");
  patched.resize(0x20000, '\0');
  patched += "rrr";
  // Cutting 5 bytes removes "EOF" plus the run's last count byte and its value byte. The added 70
  // zero bytes follow the marker.
  struct Case {
    const char* name;
    std::string patch;
    int status;
    std::string err;
    std::string result;
  } cases[] = {
      {"whole", patch, 0,
       "Application de fifo...\nregular  000002 0002\rCalcul      020000 0003\r\nPatch appliqué "
       "avec succès !\n",
       patched},
      {"cut in the run record", patch.substr(0, patch.size() - 5), 1,
       "fifo: erreur indeterminée, procédure incomplète\n", kTarget},
      {"bytes after the end marker", patch + std::string(70, '\0'), 1,
       "fifo: octets en trop après la marque de fin \"EOF\" (3 au plus)\n", kTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("t.bin"), kTarget);
    test_support::ProcessResult result;
    {
      // The feeder's scope closes before the checks, so the writer has finished and the FIFO is
      // gone.
      const FifoFeeder feeder(dir.file("fifo"), c.patch);
      result = run_program({VTIPS_PATH, "a", "fifo", "t.bin"}, {dir.path()});
    }
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(read_file(dir.file("t.bin")) == c.result);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp"))) << "the patch's copy was left behind";
  }
}

// Both links name the same file as p.ips; applying the patch would write 65,535 'x' over it.
TEST(SpecialFiles, ATargetThatIsALinkToThePatchIsRefused) {
  test_support::TempDir dir;
  const std::string patch = PatchBuilder().run(0, 0xFFFF, 'x').end_marker().bytes();
  write_file(dir.file("p.ips"), patch);
  std::filesystem::create_symlink("p.ips", dir.file("link.smc"));
  std::filesystem::create_hard_link(dir.file("p.ips"), dir.file("hard.smc"));
  for (const std::string target : {"link.smc", "hard.smc"}) {
    SCOPED_TRACE(target);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "a", "p.ips", target}, {dir.path()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "p.ips: le patch ne peut pas s'appliquer à lui-même (" + target + ")\n");
    EXPECT_EQ(read_file(dir.file("p.ips")), patch);
  }
}

TEST(SpecialFiles, DevicesAndFifosAreRefusedAsFilesAtOnce) {
  test_support::TempDir dir;
  // The patch carries a truncation length of 4 after "EOF".
  write_file(dir.file("p.ips"), PatchBuilder().regular(0, "A").end_marker().number(4, 3).bytes());
  write_file(dir.file("s.bin"), "source");
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string refused;
  } cases[] = {
      {"/dev/null as target", {"a", "p.ips", "/dev/null"}, "/dev/null"},
      {"/dev/zero as target", {"a", "p.ips", "/dev/zero"}, "/dev/zero"},
      {"/dev/full as target", {"a", "p.ips", "/dev/full"}, "/dev/full"},
      {"a FIFO as target", {"a", "p.ips", "fifo"}, "fifo"},
      {"/dev/zero as patch", {"a", "/dev/zero", "s.bin"}, "/dev/zero"},
      {"a FIFO as source", {"c", "new.ips", "fifo", "s.bin"}, "fifo"},
      {"a FIFO as the target to compare", {"c", "new.ips", "s.bin", "fifo"}, "fifo"},
      {"/dev/zero as source", {"c", "new.ips", "/dev/zero", "s.bin"}, "/dev/zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {VTIPS_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const test_support::ProcessResult result = run_program(argv, {dir.path()});
    // The refusal is the file's name followed by the system's text for EINVAL.
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, c.refused + ": Invalid argument\n");
    // No case may create the new patch or change the source.
    EXPECT_FALSE(test_support::file_exists(dir.file("new.ips")));
    EXPECT_EQ(read_file(dir.file("s.bin")), "source");
  }
}

}  // namespace
