#include "front_end/core/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace front_end {
namespace {

std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

// Byte sequences to DOS key texts, whole and partial.
TEST(KeyDecoder, Table) {
  const struct {
    std::string bytes;
    bool idle;
    std::size_t consumed;
    std::string key;
  } cases[] = {
      {"a", false, 1, "a"},
      {"\r", false, 1, "\r"},      // Enter is 13
      {"\x03", false, 1, "\x03"},  // Ctrl-C is an ordinary key
      {"\x7f", false, 1, "\b"},    // Backspace
      {std::string(1, '\0'), false, 1, extended(3)},
      {"\x1b[A", false, 3, extended(72)},
      {"\x1b[B", false, 3, extended(80)},
      {"\x1b[C", false, 3, extended(77)},
      {"\x1b[D", false, 3, extended(75)},
      {"\x1bOA", false, 3, extended(72)},
      {"\x1bOB", false, 3, extended(80)},
      {"\x1bOC", false, 3, extended(77)},
      {"\x1bOD", false, 3, extended(75)},
      {"\x1b[B\x1b[A", false, 3, extended(80)},  // two keys at once: the first
      {"\x1b[H", false, 3, extended(71)},
      {"\x1b[4~", false, 4, extended(79)},
      {"\x1b[5~", false, 4, extended(73)},
      {"\x1b[3~", false, 4, extended(83)},
      {"\x1bOP", false, 3, extended(59)},
      {"\x1b[15~", false, 5, extended(63)},
      {"\x1b[24~", false, 5, extended(134)},
      {"\x1b[[A", false, 4, extended(59)},
      {"\x1b[1;2B", false, 6, extended(80)},   // Shift-Down is Down
      {"\x1b[1;5A", false, 6, extended(141)},  // Ctrl-Up
      {"\x1b[1;3A", false, 6, ""},             // Alt-Up: dropped
      {"\x1b[99~", false, 5, ""},              // unknown: dropped
      {"\x1bOz", false, 3, ""},
      {"\x1b[<0;10;5M", false, 10, ""},  // a mouse report: dropped whole
      {"\x1b", false, 0, ""},            // lone Escape: wait for what follows
      {"\x1b", true, 1, "\x1b"},         // ... nothing did: it is the Escape key
      {"\x1b[", false, 0, ""},
      {"\x1b[", true, 1, "\x1b"},  // cut sequence: Escape, then "[" on its own
      {"\x1b[1;", false, 0, ""},
      {"\x1bO", true, 1, "\x1b"},
      {"\x1b\x1b[A", false, 1, "\x1b"},  // Escape, then an arrow
      {"\x1bx", false, 1, "\x1b"},       // Alt-x: Escape, then x
      {"\x1b[1\x03", false, 3, ""},      // a control byte cuts the sequence; it stays
      {"\x1b[" + std::string(30, '1'), false, 16, ""},  // endless parameters: dropped
      {"\xc3\xa9", false, 2, "\x82"},                   // é typed in UTF-8
      {"\xc3", false, 0, ""},
      {"\xc3", true, 1, "\xc3"},
      {"\xe6\x97\xa5", false, 3, ""},  // no CP437 glyph: dropped
      {"\xff", false, 1, "\xff"},      // not UTF-8: taken as CP437
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes) + (c.idle ? " idle" : ""));
    const DecodedKey decoded = decode_key(c.bytes, c.idle);
    EXPECT_EQ(decoded.consumed, c.consumed);
    EXPECT_EQ(decoded.key, c.key);
  }
}

// Any bytes at all decode to an end: idle input always moves on, nothing reads past the bytes.
TEST(KeyDecoder, RandomBytesAlwaysDecode) {
  std::mt19937 random(4);
  const std::string alphabet = "\x1b[O;0123456789~ABCDHPz\x03\r\xc3\xa9\xe2\x86\x91\xff";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const DecodedKey decoded = decode_key(rest, true);
      ASSERT_GT(decoded.consumed, 0u) << ::testing::PrintToString(bytes);
      ASSERT_LE(decoded.consumed, rest.size());
      ASSERT_LE(decoded.key.size(), 2u);
      rest.remove_prefix(decoded.consumed);
    }
  }
}

}  // namespace
}  // namespace front_end
