// Command lines through the interpreter that COMSPEC names: a recording
// stand-in, and Wine's own cmd.exe.
#include "front_end/windows/command_line_runner.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "front_end/core/native_system.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/texts.h"
#include "tests/front_end/assembled_installer.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::read_file;
using test_support::write_file;

// Sets an environment variable for the test's life (unset: nullptr), then puts it back.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t old[MAX_PATH] = {};
    had_ = ::GetEnvironmentVariableW(name, old, MAX_PATH) > 0;
    old_ = old;
    ::SetEnvironmentVariableW(name, value);
  }
  ~ScopedVariable() { ::SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

 private:
  const wchar_t* name_;
  bool had_ = false;
  std::wstring old_;
};

std::wstring wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

class CommandLineRunnerTest : public ::testing::Test {
 protected:
  // Runs a line and returns what it printed.
  std::string run(const std::string& line) {
    std::string printed;
    CommandLineRunner().run(line, [&](std::string_view utf8) { printed += utf8; });
    return printed;
  }

  test_support::CurrentFolder folder_;
  const std::string record_ = folder_.file("record");
  ScopedVariable comspec_{L"COMSPEC", wide(RECORDING_COMSPEC).c_str()};
  ScopedVariable record_variable_{L"ZOZEZ_RECORD", wide(record_).c_str()};
};

TEST(InterpreterCommandLine, QuotesTheInterpreterAndPassesTheLineAsItIs) {
  EXPECT_EQ(interpreter_command_line(L"C:\\Program Files\\cmd.exe", L"del zozez.smc >nul"),
            L"\"C:\\Program Files\\cmd.exe\" /C del zozez.smc >nul");
}

// Without COMSPEC the system folder's cmd.exe runs the lines.
TEST(InterpreterPath, ComspecOrTheSystemFoldersCmd) {
  {
    ScopedVariable comspec(L"COMSPEC", L"D:\\outils\\4dos.exe");
    EXPECT_EQ(interpreter_path(), L"D:\\outils\\4dos.exe");
  }
  ScopedVariable comspec(L"COMSPEC", nullptr);
  wchar_t system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(interpreter_path(), std::wstring(system, length) + L"\\cmd.exe");
}

// The interpreter gets "/C" and the line, reads an empty standard input, and both of its output
// streams come back in UTF-8.
TEST_F(CommandLineRunnerTest, RunsTheLineAndRelaysBothStreams) {
  const std::string printed = run("vtips.exe a zozez.ips zozez.smc");
  EXPECT_EQ(read_file(record_), "/C vtips.exe a zozez.ips zozez.smc|0\n");
  EXPECT_NE(printed.find("ouvert à côté\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("sur l'erreur\n"), std::string::npos) << printed;
}

// Entries 4 and 5 hand their "start" lines to the interpreter; what it prints lands on the
// screen below the entry's text, accents as CP437, and the menu comes back.
TEST_F(CommandLineRunnerTest, BrowserAndMailEntries) {
  ScreenModel screen;
  ScriptedKeys keys;
  StringSink output;
  InstallerPlatform platform(screen, keys, output);
  for (const char* key : {"\x1b[B", "\x1b[B", "\x1b[B", "\r", "\x1b[B", "\r"}) keys.add(key);
  AssembledInstaller installer;
  EXPECT_THROW(run_front_end(platform, installer.system), NoMoreKeys);
  EXPECT_EQ(read_file(record_),
            "/C start http://veltrane.example.org|0\n"
            "/C start mailto:orvendal@veltrane.example.org|0\n");
  EXPECT_EQ(screen.trimmed_row_text(6).substr(0, 20), "Si vous avez des pro");
  EXPECT_NE(screen.dump().find("\nouvert à côté\n"), std::string::npos) << screen.dump();
  EXPECT_EQ(screen.cell(15, 32).attribute, 0x1F) << "entry 5 still selected";
}

// An interpreter that cannot be started is the failure report's "Illegal function call".
TEST_F(CommandLineRunnerTest, InterpreterThatCannotStart) {
  ScopedVariable comspec(L"COMSPEC", L"C:\\nulle\\part\\command.com");
  try {
    run("del zozez.smc >nul");
    ADD_FAILURE() << "no failure";
  } catch (const PlatformFailure& failure) {
    EXPECT_STREQ(failure.what(), "Illegal function call");
  }
}

// The system's own interpreter: "del", "copy" and " >nul" are cmd's.
TEST_F(CommandLineRunnerTest, CmdDeletesAndCopies) {
  ScopedVariable comspec(L"COMSPEC", nullptr);
  write_file("krv.smc", "image");
  write_file("zozez.smc", "stale");
  EXPECT_EQ(run("del zozez.smc >nul"), "");
  EXPECT_FALSE(test_support::file_exists("zozez.smc"));
  run("copy krv.smc zozez.smc >nul");
  EXPECT_EQ(read_file("zozez.smc"), "image");
  EXPECT_NE(run("echo bonjour").find("bonjour"), std::string::npos);
}

// The runner gives cmd's exit code: the status of the program that the line ran.
TEST_F(CommandLineRunnerTest, ExitCodeOfTheLine) {
  ScopedVariable comspec(L"COMSPEC", nullptr);
  const struct {
    const char* line;
    int code;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"cmd /C exit 5", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CommandLineRunner().run(c.line, [](std::string_view) {}), c.code);
  }
}

}  // namespace
}  // namespace front_end
