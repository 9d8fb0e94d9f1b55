#include "front_end/core/platform.h"

#include <utility>

#include "front_end/core/cp437.h"
#include "front_end/core/held_line.h"

namespace front_end {

namespace {

// The failure report's pause before it waits for a key; keys typed meanwhile are discarded.
constexpr std::chrono::milliseconds kReportPause{500};
// The failure report pads the module's name to this many characters.
constexpr std::size_t kModuleNameWidth = 8;

}  // namespace

Platform::Platform(ScreenModel& screen, KeyReader& keys, ScreenPresenter& presenter,
                   bool interactive, CommandRunner& commands, ProgramData program)
    : screen_(screen),
      keys_(keys),
      presenter_(presenter),
      interactive_(interactive),
      commands_(commands),
      program_(std::move(program)) {}

Platform::~Platform() = default;

// The operations that draw change the screen model only: what they drew is shown when the program
// waits, for a key or for a command line, or when it asks for it (present).
void Platform::clear_screen() {
  screen_.clear_screen();
}

void Platform::set_colors(int foreground, int background) {
  screen_.set_colors(foreground, background);
}

void Platform::move_cursor(int row, int column) {
  screen_.move_cursor(row, column);
}

void Platform::print_line(std::string_view text) {
  screen_.print_line(text);
}

void Platform::mark_menu(const MenuMark& menu) {
  screen_.mark_menu(menu);
}

std::string Platform::read_key() {
  return next_key(false);
}

std::string Platform::wait_key() {
  return next_key(true);
}

void Platform::sound_bell() {
  screen_.ring_bell();
}

void Platform::drop_typed_keys() {
  while (!read_key_within(0).empty()) {
  }
}

int Platform::run_command(std::string_view command_line, std::string_view held_back, bool* held) {
  if (command_line.size() > kLongestCommandLine) {
    throw PlatformFailure(failure_message::kIllegalFunctionCall);
  }
  return relay_output(
      [&](const CommandOutput& output) { return commands_.run(command_line, output); }, held_back,
      held);
}

int Platform::relay_output(const std::function<int(const CommandOutput&)>& run,
                           std::string_view held_back, bool* held) {
  // The command sees the files as the front end wrote them, and its output starts at the cursor.
  if (held_files_ != nullptr) held_files_->flush_all();
  present();
  Utf8ToCp437Decoder decoder;
  HeldLine holder(held_back);
  const auto show = [this](const std::vector<Utf8ToCp437Decoder::Char>& chars) {
    for (const auto& c : chars) {
      if (c.plain) {
        screen_.write_char(c.byte);
      } else {
        screen_.put_glyph(c.byte);
      }
    }
    present();
  };
  const int exit_status =
      run([&](std::string_view utf8) { show(holder.feed(decoder.feed(utf8))); });
  show(holder.feed(decoder.finish()));
  show(holder.finish());
  if (held != nullptr) *held = holder.held();
  if (held_files_ != nullptr) held_files_->forget_cached();
  // The command may have changed the terminal's mode or drawn on it behind the model's back.
  presenter_.reclaim_after_command();
  present();
  return exit_status;
}

std::string Platform::read_constant() {
  if (next_constant_ >= program_.constants.size()) {
    throw PlatformFailure(failure_message::kOutOfData);
  }
  return program_.constants[next_constant_++];
}

void Platform::end_program() {
  if (held_files_ != nullptr) held_files_->close_all(false);
  present();
  throw ProgramEnd{};
}

void Platform::report_failure(const PlatformFailure& failure) noexcept {
  try {
    if (held_files_ != nullptr) held_files_->close_all(true);
    screen_.new_line();
    std::string module = program_.module_name;
    if (module.size() < kModuleNameWidth) module.resize(kModuleNameWidth, ' ');
    screen_.write(cp437_from_utf8(std::string(failure.what()) + " in module " + module +
                                  " at address " + program_.failure_address));
    screen_.new_line();
    present();
    if (interactive_) {
      screen_.new_line();
      screen_.write(cp437_from_utf8("Hit any key to return to system"));
      present();
      discard_keys_for(kReportPause);
      next_key(true);
      screen_.new_line();
      present();
    }
  } catch (...) {
    // The report is the last thing the run does; a terminal that is gone ends it all the same.
  }
}

void Platform::present() {
  if (presenter_.take_repaint()) presenter_.invalidate();
  presenter_.present(screen_);
}

std::string Platform::read_key_within(int timeout_ms) {
  std::string key = keys_.read_key(timeout_ms);
  if (presenter_.take_repaint()) {
    presenter_.invalidate();
    presenter_.present(screen_);
  }
  return key;
}

std::string Platform::next_key(bool wait) {
  present();
  for (;;) {
    std::string key = read_key_within(wait ? -1 : 0);
    if (!key.empty() || !wait) return key;
  }
}

void Platform::discard_keys_for(std::chrono::milliseconds pause) {
  const auto end = std::chrono::steady_clock::now() + pause;
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    read_key_within(static_cast<int>(left.count()) + 1);
  }
  while (!read_key_within(0).empty()) {
  }
}

}  // namespace front_end
