// Windows' device names, in every folder and with any extension, are no files:
// the tool refuses them at once, whatever their role, and never waits on one.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::write_file;

TEST(DeviceNames, ADeviceIsRefusedAsPatchTargetOrSource) {
  test_support::TempDir dir;
  const std::string patch = vtips_test::PatchBuilder().regular(0, "A").end_marker().bytes();
  write_file(dir.file("p.ips"), patch);
  write_file(dir.file("t.smc"), "target");
  const char* const devices[] = {"CON", "NUL",     "nul",      "COM1",     "AUX", "LPT1",
                                 "PRN", "CON.txt", "com1.ips", "sub\\AUX", "NUL:"};
  for (const char* device : devices) {
    const std::vector<std::vector<std::string>> roles = {
        {"a", device, "t.smc"},
        {"a", "p.ips", device},
        {"c", "new.ips", device, "t.smc"},
        {"c", "new.ips", "t.smc", device},
        {"c", device, "p.ips", "t.smc"},
    };
    for (const std::vector<std::string>& args : roles) {
      SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
      std::vector<std::string> argv = {VTIPS_PATH};
      argv.insert(argv.end(), args.begin(), args.end());
      const test_support::ProcessResult result = test_support::run_program(argv, {dir.path()});
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.err, std::string(device) + ": Invalid argument\n");
      EXPECT_EQ(read_file(dir.file("p.ips")), patch);
      EXPECT_EQ(read_file(dir.file("t.smc")), "target");
      EXPECT_FALSE(test_support::file_exists(dir.file("new.ips")));
    }
  }
}

}  // namespace
