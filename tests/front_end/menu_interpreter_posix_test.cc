// Entries 4 and 5 hand their command lines to the interpreter named by COMSPEC (a recording
// shell script here).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "front_end/core/native_system.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/texts.h"
#include "tests/front_end/assembled_installer.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

const char kDown[] = "\x1b[B";
const char kEnter[] = "\r";

TEST(MenuInterpreter, BrowserAndMailEntriesHandTheirCommandLinesToTheInterpreter) {
  ScreenModel screen;
  ScriptedKeys keys;
  StringSink output;
  InstallerPlatform platform{screen, keys, output};
  test_support::TempDir dir;
  const std::string script = dir.file("recorder");
  const std::string log = dir.file("log");
  test_support::write_file(
      script, "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" >> " + log + "\necho opened\n");
  chmod(script.c_str(), 0755);
  setenv("COMSPEC", script.c_str(), 1);
  for (const char* key : {kDown, kDown, kDown, kEnter, kDown, kEnter}) keys.add(key);
  AssembledInstaller installer;
  EXPECT_THROW(run_front_end(platform, installer.system), NoMoreKeys);
  unsetenv("COMSPEC");
  EXPECT_EQ(
      test_support::read_file(log),
      "/C|start http://veltrane.example.org\n/C|start mailto:orvendal@veltrane.example.org\n");
  // Entry 5's text, then what the interpreter printed below it, then the menu again.
  EXPECT_EQ(screen.trimmed_row_text(6).substr(0, 20), "Si vous avez des pro");
  EXPECT_NE(screen.dump().find("\nopened"), std::string::npos);
  EXPECT_EQ(screen.cell(15, 32).attribute, 0x1F) << "entry 5 selected";
  EXPECT_EQ(screen.cell(14, 32).attribute, 0x70);
}

}  // namespace
}  // namespace front_end
