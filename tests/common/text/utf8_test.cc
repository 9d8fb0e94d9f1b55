// UTF-8 read one character at a time: valid characters of every length, the forms that are not
// UTF-8 (overlong, surrogates, beyond U+10FFFF, stray continuation bytes), a character cut by the
// end of the bytes, and counting the characters of a text.
#include "common/text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Kind = common::Utf8Character::Kind;

TEST(Utf8, FirstCharacter) {
  const struct {
    std::string bytes;
    Kind kind;
    std::size_t length;
    char32_t code_point;
  } cases[] = {
      {"A", Kind::kValid, 1, U'A'},
      {"\xC3\xA9t\xC3\xA9", Kind::kValid, 2, U'é'},
      {"\xE3\x82\xB3", Kind::kValid, 3, U'コ'},
      {"\xF0\x9F\x8E\xAE", Kind::kValid, 4, U'🎮'},
      {"\xC2\x85", Kind::kValid, 2, U'\u0085'},
      {"\xC0\xAF", Kind::kInvalid, 1, 0},          // "/" written overlong
      {"\xE0\x80\xAF", Kind::kInvalid, 1, 0},      // the same in three bytes
      {"\xED\xA0\x80", Kind::kInvalid, 1, 0},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::kInvalid, 1, 0},  // beyond U+10FFFF
      {"\x80", Kind::kInvalid, 1, 0},              // a continuation byte alone
      {"\303A", Kind::kInvalid, 1, 0},             // a lead byte without its continuation
      {"\xE3\x82", Kind::kCut, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const common::Utf8Character character = common::first_utf8_character(c.bytes);
    EXPECT_EQ(character.kind, c.kind);
    EXPECT_EQ(character.length, c.length);
    if (c.kind == Kind::kValid) {
      EXPECT_EQ(character.code_point, c.code_point);
    }
  }
}

TEST(Utf8, CountsCharactersNotBytes) {
  EXPECT_EQ(common::utf8_character_count(""), 0u);
  EXPECT_EQ(common::utf8_character_count("Korvath (Japan)"), 15u);
  EXPECT_EQ(common::utf8_character_count("Épopée"), 6u);
  std::string japanese;
  for (int i = 0; i < 64; ++i) japanese += "ス";
  EXPECT_EQ(japanese.size(), 192u);
  EXPECT_EQ(common::utf8_character_count(japanese), 64u);
  EXPECT_EQ(common::utf8_character_count("abc\xE3\x82"), std::nullopt);
  EXPECT_EQ(common::utf8_character_count("a\377b"), std::nullopt);
}

}  // namespace
