#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "front_end/core/decoding_key_reader.h"
#include "front_end/core/failure.h"
#include "front_end/core/native_system.h"
#include "front_end/core/platform.h"
#include "front_end/installer/texts.h"
#include "front_end/posix/terminal_session.h"
#include "front_end/posix/unique_fd.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"

namespace front_end {
namespace {

struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read_end = UniqueFd(fds[0]);
    write_end = UniqueFd(fds[1]);
  }
  void put(const std::string& bytes) const {
    EXPECT_EQ(::write(write_end.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  UniqueFd read_end;
  UniqueFd write_end;
};

// The descriptor source gives what is waiting, "" after a timeout, and wakes for a resize.
TEST(FdKeySource, ReadsWaitsAndWakes) {
  Pipe input;
  Pipe wake;
  FdKeySource keys(input.read_end.get(), wake.read_end.get());
  EXPECT_EQ(keys.read_available(0), "");
  EXPECT_EQ(keys.read_available(10), "");
  input.put("\x1b[B");
  EXPECT_EQ(keys.read_available(-1), "\x1b[B");
  EXPECT_FALSE(keys.take_resize());
  wake.put("w");
  EXPECT_EQ(keys.read_available(-1), "");
  EXPECT_TRUE(keys.take_resize());
  EXPECT_FALSE(keys.take_resize());
}

// When the input ends (the terminal hung up) the run ends instead of spinning.
TEST(FdKeySource, EndOfInputEndsTheRun) {
  Pipe input;
  FdKeySource keys(input.read_end.get());
  input.write_end.reset();
  EXPECT_THROW(keys.read_available(-1), ProgramEnd);
}

// A wait that the system refuses (here poll's EINVAL: more descriptors than RLIMIT_NOFILE allows)
// ends the run like a hang-up, instead of passing for a timeout that the key wait spins on.
TEST(FdKeySource, FailingWaitEndsTheRun) {
  Pipe input;
  Pipe wake;
  FdKeySource keys(input.read_end.get(), wake.read_end.get());
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit one = saved;
  one.rlim_cur = 1;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &one), 0);
  bool ended = false;
  try {
    keys.read_available(-1);
  } catch (const ProgramEnd&) {
    ended = true;
  }
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_TRUE(ended);
}

// Over a real descriptor, a lone Escape is told from an arrow by the quiet after it.
TEST(FdKeySource, PlatformTellsEscapeFromAnArrow) {
  Pipe input;
  FdKeySource key_bytes(input.read_end.get());
  DecodingKeyReader keys(key_bytes);
  ScreenModel screen;
  StringSink output;
  InstallerPlatform platform(screen, keys, output);
  input.put("\x1b");
  EXPECT_EQ(platform.read_key(), "") << "too early to tell";
  EXPECT_EQ(platform.wait_key(), "\x1b");
  input.put("\x1b[A\x1b");
  EXPECT_EQ(platform.wait_key(), std::string("\0\x48", 2));
  EXPECT_EQ(platform.wait_key(), "\x1b");
}

}  // namespace
}  // namespace front_end
