// What each system's layer gives the front end: the console or terminal of
// the run, its folders and its command interpreter. posix/native_system.cc and
// windows/native_system.cc implement these declarations; web/native_system.cc
// those that the page's program uses (it makes its command interpreter
// itself).
#pragma once

#include <memory>
#include <string>

#include "front_end/core/command_runner.h"
#include "front_end/core/file_access.h"
#include "front_end/core/key_reader.h"
#include "front_end/core/player_folder.h"
#include "front_end/core/screen_presenter.h"

namespace front_end {

/// The user's keyboard and screen for one run; everything the session changed comes back when
/// it ends, and on the other ways out that the system has (signals, a closed console).
class ConsoleSession {
 public:
  /// Gives the console back as it was; the screen keeps what it shows.
  virtual ~ConsoleSession() = default;

  /// The keys typed on the console.
  virtual KeyReader& keys() = 0;

  /// The console's screen.
  virtual ScreenPresenter& presenter() = 0;
};

/// Settles what the system needs before the program does anything else (on POSIX: closed
/// standard streams opened on /dev/null, writes past the file-size limit failing instead of
/// killing); false when that cannot be done.
bool prepare_process();

/// Takes the image named by the program's first argument, if any (what Windows passes when an
/// image is dropped on the program): makes the image's folder the current folder and returns the
/// image's name there. When that folder cannot be entered, the current folder is unchanged and
/// the image says so.
GivenImage enter_folder_of_given_image(int argc, char** argv);

/// Takes over standard input and output for the 80 x 25 screen; when they cannot host it, says
/// why in one French line on standard error and returns nullptr, having changed nothing.
std::unique_ptr<ConsoleSession> open_console_session();

/// The system's command interpreter.
CommandRunner& native_command_runner();

/// The current folder, as the player's folder. Throws PlatformFailure when it cannot be opened.
std::unique_ptr<PlayerFolder> open_current_folder();

/// Removes a file, else an empty folder, by its path (as the system spells it), without
/// allocating: what the interrupt's list is walked with. True when nothing is left there to
/// remove; false while it stays (still open or in use elsewhere).
bool remove_path_now(const char* path) noexcept;

/// Opens the program's own file for reading, as the system names it (/proc/self/exe,
/// GetModuleFileNameW), whatever its name and the current folder; nullptr when it cannot.
std::unique_ptr<RandomAccessFile> open_own_program_file();

/// Opens a file by its path for reading; nullptr when it cannot (tests hand the patch action an
/// assembled distribution file as the program's own).
std::unique_ptr<RandomAccessFile> open_file_for_reading(const std::string& path);

}  // namespace front_end
