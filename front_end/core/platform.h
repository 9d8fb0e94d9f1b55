// The front end's platform operations and its failure report, over a screen
// model and the system's layer: a key reader, a screen presenter and the
// command interpreter. Positions are 1-based. The numbered byte files are a
// unit of their own (core/byte_files/), which the platform settles at each
// command line and at the run's end when a program holds them.
// A failing operation throws PlatformFailure; end_program throws ProgramEnd.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "front_end/core/command_runner.h"
#include "front_end/core/failure.h"
#include "front_end/core/held_files.h"
#include "front_end/core/key_reader.h"
#include "front_end/core/screen_model.h"
#include "front_end/core/screen_presenter.h"

namespace front_end {

/// Longest command line that run_command accepts.
inline constexpr std::size_t kLongestCommandLine = 124;

/// What the program that runs on the platform hands it: its constant list, and how the failure
/// report names where the failure happened.
struct ProgramData {
  std::vector<std::string> constants;  ///< The texts read_constant gives in turn (CP437).
  std::string module_name;             ///< The module named by the failure report (ASCII).
  std::string failure_address;         ///< The address that the failure report shows (ASCII).
};

/// The operations through which the front end meets the world.
class Platform {
 public:
  /// Works on `screen`, reads keys from `keys` and shows the screen through `presenter`.
  /// `interactive` says that standard input and output are a terminal or console, so that the
  /// failure report waits for a key. Command lines are run by `commands`; `program` is what the
  /// program running on the platform hands it.
  Platform(ScreenModel& screen, KeyReader& keys, ScreenPresenter& presenter, bool interactive,
           CommandRunner& commands, ProgramData program);
  /// Forgets the platform; the screen stays as it is.
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// Blanks rows 1 to 24 in the current colours; the cursor goes to row 1, column 1.
  void clear_screen();

  /// Sets the colours of later output (foreground 0-31, background 0-15).
  void set_colors(int foreground, int background);

  /// Moves the cursor to row 1-25, column 1-80.
  void move_cursor(int row, int column);

  /// Prints a CP437 text at the cursor, then goes to column 1 of the next row.
  void print_line(std::string_view text);

  /// Says which rows were just drawn as a menu, and which entry is selected, for the screens
  /// that show menus as entries of their own (the page's text); until the screen is cleared.
  void mark_menu(const MenuMark& menu);

  /// The key waiting, without waiting: "" for none, one character, or "\0" and a scan code.
  std::string read_key();

  /// Waits, asleep, for the next key that read_key would give, and returns it.
  std::string wait_key();

  /// Sounds the bell, with the frame that shows the next lines.
  void sound_bell();

  /// Forgets every key typed so far, so that none acts on what comes next.
  void drop_typed_keys();

  /// Settles `files` (nullptr: none) at each command line and at the run's end: their bytes are
  /// on disk before a command runs, read again after it, and closed by end_program and the
  /// failure report.
  void hold_files(HeldFiles* files) { held_files_ = files; }

  /// Reads and forgets keys for a while, and those already typed: long work gives the screen and
  /// the keyboard a moment this way (the page's browser paints only when the program waits).
  void discard_keys_for(std::chrono::milliseconds pause);

  /// Runs a command line and returns its exit status once it has ended; its output lands on the
  /// screen, but for a whole line equal to `held_back` (CP437), which is kept off it and makes
  /// `held` true when given.
  int run_command(std::string_view command_line, std::string_view held_back = {},
                  bool* held = nullptr);

  /// Runs `run`, which hands what it prints (UTF-8) to the output it is given, and shows that
  /// output as run_command shows a command's; returns what `run` returns.
  int relay_output(const std::function<int(const CommandOutput&)>& run,
                   std::string_view held_back = {}, bool* held = nullptr);

  /// The next text of the constant list (the six menu labels).
  std::string read_constant();

  /// Closes all files, leaves the screen as it is, and ends the run (throws ProgramEnd).
  [[noreturn]] void end_program();

  /// The failure report: the message line, the files closed, and with a terminal the wait for a
  /// key. Never throws; the caller then ends the run with status 1.
  void report_failure(const PlatformFailure& failure) noexcept;

  /// Shows what changed on the screen model since the last frame, as one frame; everything after
  /// a resize. The platform does so itself whenever the program waits (for a key, for a command
  /// line, at the end); a program calls it before a long step of its own that the user must see
  /// announced.
  void present();

 private:
  /// The next key; with `wait` asleep until one comes, else "" when none is waiting.
  std::string next_key(bool wait);
  /// Reads a key within the timeout, repainting everything after a resize.
  std::string read_key_within(int timeout_ms);

  ScreenModel& screen_;
  KeyReader& keys_;
  ScreenPresenter& presenter_;
  bool interactive_;
  CommandRunner& commands_;
  HeldFiles* held_files_ = nullptr;
  ProgramData program_;
  std::size_t next_constant_ = 0;
};

}  // namespace front_end
