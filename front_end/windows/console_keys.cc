#include "front_end/windows/console_keys.h"

#include <chrono>
#include <utility>

#include "front_end/core/cp437.h"
#include "front_end/core/dos_keys.h"
#include "front_end/core/failure.h"

namespace front_end {

namespace {

constexpr DWORD kEventsPerRead = 64;

// The DOS scan codes of the keys that send no character.
int scan_code_of_virtual_key(WORD key) {
  switch (key) {
    case VK_UP:
      return dos_key::kUp;
    case VK_DOWN:
      return dos_key::kDown;
    case VK_LEFT:
      return dos_key::kLeft;
    case VK_RIGHT:
      return dos_key::kRight;
    case VK_HOME:
      return dos_key::kHome;
    case VK_END:
      return dos_key::kEnd;
    case VK_PRIOR:
      return dos_key::kPageUp;
    case VK_NEXT:
      return dos_key::kPageDown;
    case VK_INSERT:
      return dos_key::kInsert;
    case VK_DELETE:
      return dos_key::kDelete;
    case VK_F11:
      return dos_key::kF11;
    case VK_F12:
      return dos_key::kF12;
    default:
      if (key >= VK_F1 && key <= VK_F10) return dos_key::kF1 + (key - VK_F1);
      return 0;
  }
}

}  // namespace

std::string dos_key_of(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown) return {};
  // The cursor block sends no character, whatever the console puts in it.
  if (const int scan_code = scan_code_of_virtual_key(event.wVirtualKeyCode)) {
    return dos_key::extended(scan_code);
  }
  const wchar_t character = event.uChar.UnicodeChar;
  if (character == 0) return {};
  const auto byte = cp437_from_code_point(static_cast<char32_t>(character));
  if (!byte) return {};
  return std::string(1, static_cast<char>(*byte));
}

bool ConsoleKeyReader::read_events() {
  INPUT_RECORD records[kEventsPerRead];
  DWORD count = 0;
  if (!::ReadConsoleInputW(input_, records, kEventsPerRead, &count)) return false;
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized_ = true;
    if (record.EventType != KEY_EVENT) continue;
    const std::string key = dos_key_of(record.Event.KeyEvent);
    if (key.empty()) continue;
    for (WORD repeat = 0; repeat < std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1);
         ++repeat) {
      keys_.push_back(key);
    }
  }
  return true;
}

std::string ConsoleKeyReader::read_key(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    if (!keys_.empty()) {
      std::string key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
    if (resized_) return {};
    DWORD wait = INFINITE;
    if (timeout_ms >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = left > 0 ? static_cast<DWORD>(left) : 0;
    }
    const DWORD woken = ::WaitForSingleObject(input_, wait);
    if (woken == WAIT_TIMEOUT) return {};
    // Without a console input there is nobody left to type: the run is over.
    if (woken != WAIT_OBJECT_0 || !read_events()) throw ProgramEnd{};
  }
}

void ConsoleKeyReader::reclaim_after_command() {
  if (reclaim_) reclaim_();
  resized_ = true;
}

bool ConsoleKeyReader::take_resize() {
  return std::exchange(resized_, false);
}

}  // namespace front_end
