#include "front_end/core/platform.h"

#include <sys/stat.h>

#include <new>

#include "front_end/posix/command_interpreter.h"
#include "front_end/core/cp437.h"
#include "front_end/core/key_decoder.h"

namespace front_end {

namespace {

// How long the bytes of one key sequence may straggle: a lone Escape is told from the start of
// a sequence by the silence after it.
constexpr std::chrono::milliseconds kEscapeWait{100};
// The failure report's pause before it waits for a key; keys typed meanwhile are discarded.
constexpr std::chrono::milliseconds kReportPause{500};
// The failing call's address that the failure report shows.
constexpr const char* kFailureAddress = "1F3A:0C27";

}  // namespace

Platform::Platform(ScreenModel& screen, KeySource& keys, OutputSink& output, bool interactive)
    : screen_(screen), keys_(keys), renderer_(output), interactive_(interactive) {
  for (const char* label :
       {"Patcher", "Légalité", "Informations", "Visiter", "Mailer", "Quitter"}) {
    constants_.push_back(cp437_from_utf8(label));
  }
}

Platform::~Platform() = default;

void Platform::clear_screen() {
  screen_.clear_screen();
  present();
}

void Platform::set_colors(int foreground, int background) {
  screen_.set_colors(foreground, background);
}

void Platform::move_cursor(int row, int column) {
  screen_.move_cursor(row, column);
}

void Platform::print_line(std::string_view text) {
  screen_.print_line(text);
  present();
}

std::string Platform::read_key() {
  return next_key(false);
}

std::string Platform::wait_key() {
  return next_key(true);
}

void Platform::sound_bell() {
  screen_.ring_bell();
  present();
}

void Platform::open_byte_file(std::string_view name, int number) {
  files_.open(name, number);
}

std::int64_t Platform::file_length(int number) {
  return files_.length(number);
}

std::int64_t Platform::existing_file_length(std::string_view name) {
  struct stat info {};
  if (stat(std::string(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

void Platform::close_file(int number) {
  files_.close(number);
}

void Platform::run_command(std::string_view command_line) {
  if (command_line.size() > kLongestCommandLine) {
    throw PlatformFailure(failure_message::kIllegalFunctionCall);
  }
  // The command sees the files as the front end wrote them, and its output starts at the cursor.
  files_.flush_all();
  present();
  Utf8ToCp437Decoder decoder;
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
  run_command_line(command_line, [&](std::string_view utf8) { show(decoder.feed(utf8)); });
  show(decoder.finish());
  files_.forget_cached();
  // The command may have changed the terminal's mode or drawn on it behind the model's back.
  keys_.reclaim_after_command();
  present();
}

std::string Platform::read_constant() {
  if (next_constant_ >= constants_.size()) throw PlatformFailure(failure_message::kOutOfData);
  return constants_[next_constant_++];
}

void Platform::end_program() {
  files_.close_all(false);
  present();
  throw ProgramEnd{};
}

void Platform::report_failure(const PlatformFailure& failure) noexcept {
  try {
    files_.close_all(true);
    screen_.new_line();
    screen_.write(cp437_from_utf8(std::string(failure.what()) + " in module VTPATCH  at address " +
                                  kFailureAddress));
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
  if (keys_.take_resize()) renderer_.invalidate();
  renderer_.present(screen_);
}

// Decodes the keys waiting in pending_input_; dropped keys are skipped. Returns true with a key,
// false when the bytes run out or stop inside a sequence.
bool Platform::decode_pending(bool input_idle, std::string& key) {
  while (!pending_input_.empty()) {
    DecodedKey decoded = decode_key(pending_input_, input_idle);
    if (decoded.consumed == 0) return false;
    pending_input_.erase(0, decoded.consumed);
    if (!decoded.key.empty()) {
      key = std::move(decoded.key);
      return true;
    }
  }
  return false;
}

std::string Platform::next_key(bool wait) {
  present();
  std::string key;
  for (;;) {
    if (decode_pending(false, key)) return key;
    // Nothing complete: pending_input_ is empty or holds the start of a sequence.
    const bool partial = !pending_input_.empty();
    int timeout_ms = 0;
    if (wait) timeout_ms = partial ? static_cast<int>(kEscapeWait.count()) : -1;
    std::string more = keys_.read_available(timeout_ms);
    if (keys_.take_resize()) {
      renderer_.invalidate();
      present();
    }
    const auto now = std::chrono::steady_clock::now();
    if (!more.empty()) {
      pending_input_ += more;
      last_input_ = now;
      continue;
    }
    if (partial && (wait || now - last_input_ >= kEscapeWait)) {
      // The sequence stays cut: its bytes are keys of their own.
      if (decode_pending(true, key)) return key;
      continue;
    }
    if (!wait) return {};
  }
}

void Platform::discard_keys_for(std::chrono::milliseconds pause) {
  const auto end = std::chrono::steady_clock::now() + pause;
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    keys_.read_available(static_cast<int>(left.count()) + 1);
  }
  while (!keys_.read_available(0).empty()) {
  }
  pending_input_.clear();
}

}  // namespace front_end
