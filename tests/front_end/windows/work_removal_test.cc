// What the console's close event removes: the run's work folder, once the console's other
// programs and the program's own thread have let it go, within the time that Windows gives.
#include "front_end/windows/work_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/windows/unique_handle.h"
#include "front_end/core/native_system.h"
#include "tests/front_end/work_folders.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

namespace fs = std::filesystem;

// The mark of a trial's work folders.
const WorkMark kMark{"trial-work-", "trial-mark.txt", "Work folder of a trial.\n"};

// The work folder in the current folder, by its full path.
fs::path the_work_folder() {
  return fs::absolute(work_folders_in(".", kMark.folder_prefix).at(0));
}

// A program that stands in the work folder, as the tool does while it runs there: the stand-in
// interpreter, which reads its standard input to the end, started there with a pipe as its
// input; it ends once the pipe is closed.
class ProgramInFolder {
 public:
  explicit ProgramInFolder(const fs::path& folder) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    EXPECT_TRUE(::CreatePipe(&read, &write, &inherited, 0));
    const common::UniqueHandle input(read);
    input_.reset(write);
    ::SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = read;
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = test_support::utf8_path(RECORDING_COMSPEC).wstring();
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 folder.wstring().c_str(), &startup, &process));
    ::CloseHandle(process.hThread);
    process_.reset(process.hProcess);
  }

  /// Ends the program: its input is closed.
  void end() { input_.reset(); }

  /// True once the program has ended.
  bool ended() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }

  ~ProgramInFolder() {
    end();
    ::WaitForSingleObject(process_.get(), 10000);
  }

 private:
  common::UniqueHandle input_;
  common::UniqueHandle process_;
};

// The run's state when the console closes in the middle of the tool's run: a file of the work
// folder still open in the program, the work folder the current folder, and the tool at work
// there. Each goes a moment later, as on the close event; the folder goes once all have.
TEST(RemoveInterruptedWork, WaitsUntilTheWorkFolderIsLetGo) {
  const test_support::CurrentFolder current;
  const std::wstring player = fs::current_path().wstring();
  std::unique_ptr<WorkFolder> work = open_current_folder()->make_work_folder(kMark);
  std::unique_ptr<RandomAccessFile> copy = work->create_file("zozez.tmp");
  copy->write_at(0, "half", 4);
  const fs::path folder = the_work_folder();
  ASSERT_TRUE(::SetCurrentDirectoryW(folder.wstring().c_str()));
  ProgramInFolder tool(folder);
  std::thread goes_on([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    copy.reset();
    ::SetCurrentDirectoryW(player.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tool.end();
  });
  const bool removed = remove_interrupted_work(10000);
  goes_on.join();
  EXPECT_TRUE(removed);
  EXPECT_TRUE(tool.ended()) << "removed before the tool let its folder go";
  EXPECT_FALSE(fs::exists(folder));
  work.reset();
}

// What is still held when the time is up stays, and is said so; it goes on a later try.
TEST(RemoveInterruptedWork, StopsWhenTheTimeIsUp) {
  const test_support::CurrentFolder current;
  std::unique_ptr<WorkFolder> work = open_current_folder()->make_work_folder(kMark);
  work->create_file("zozez.tmp")->write_at(0, "half", 4);
  const fs::path folder = the_work_folder();
  {
    ProgramInFolder tool(folder);
    EXPECT_FALSE(remove_interrupted_work(300));
    EXPECT_TRUE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(folder / "zozez.tmp")) << "what was let go is gone";
  }
  EXPECT_TRUE(remove_interrupted_work(10000));
  EXPECT_FALSE(fs::exists(folder));
  work.reset();
}

}  // namespace
}  // namespace front_end
