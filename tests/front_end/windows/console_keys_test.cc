// Console key events become DOS key texts.
#include "front_end/windows/console_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace front_end {
namespace {

std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

KEY_EVENT_RECORD key_event(bool down, WORD virtual_key, wchar_t character) {
  KEY_EVENT_RECORD event{};
  event.bKeyDown = down;
  event.wRepeatCount = 1;
  event.wVirtualKeyCode = virtual_key;
  event.uChar.UnicodeChar = character;
  return event;
}

TEST(DosKeyOf, Table) {
  const struct {
    const char* name;
    KEY_EVENT_RECORD event;
    std::string key;
  } cases[] = {
      {"up", key_event(true, VK_UP, 0), extended(72)},
      {"down", key_event(true, VK_DOWN, 0), extended(80)},
      {"left", key_event(true, VK_LEFT, 0), extended(75)},
      {"right", key_event(true, VK_RIGHT, 0), extended(77)},
      {"up with a character filled in", key_event(true, VK_UP, L'8'), extended(72)},
      {"home", key_event(true, VK_HOME, 0), extended(71)},
      {"delete", key_event(true, VK_DELETE, 0), extended(83)},
      {"F1", key_event(true, VK_F1, 0), extended(59)},
      {"F10", key_event(true, VK_F10, 0), extended(68)},
      {"F12", key_event(true, VK_F12, 0), extended(134)},
      {"Enter", key_event(true, VK_RETURN, L'\r'), "\r"},
      {"Escape", key_event(true, VK_ESCAPE, 0x1B), "\x1b"},
      {"a letter", key_event(true, 'A', L'a'), "a"},
      {"Ctrl-C, an ordinary key", key_event(true, 'C', 3), "\x03"},
      {"an accented letter as CP437", key_event(true, 0, L'é'), "\x82"},
      {"a character without a CP437 glyph", key_event(true, 0, L'€'), ""},
      {"Shift alone", key_event(true, VK_SHIFT, 0), ""},
      {"a release", key_event(false, 'A', L'a'), ""},
      {"an arrow's release", key_event(false, VK_DOWN, 0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dos_key_of(c.event), c.key);
  }
}

}  // namespace
}  // namespace front_end
