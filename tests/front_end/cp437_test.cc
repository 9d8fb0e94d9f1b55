#include "front_end/core/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace front_end {
namespace {

// The C library's own CP437 converter, an independent reference for bytes 128-255.
std::string iconv_cp437_to_utf8(unsigned char byte) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* in_pointer = in;
  char* out_pointer = out;
  size_t in_left = 1;
  size_t out_left = sizeof out;
  iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left);
  iconv_close(converter);
  return std::string(out, out_pointer);
}

// Bytes 128-255 show the same glyphs as the C library's CP437 table.
TEST(Cp437, HighHalfMatchesTheCLibrary) {
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(byte)),
              iconv_cp437_to_utf8(static_cast<unsigned char>(byte)));
  }
}

// The low codes show their pictures, as a text-mode screen draws them.
TEST(Cp437, LowCodesShowTheirGlyphs) {
  const struct {
    int byte;
    const char* glyph;
  } cases[] = {{0, " "},  {1, "☺"},  {7, "•"},  {13, "♪"}, {24, "↑"},  {25, "↓"},
               {26, "→"}, {27, "←"}, {31, "▼"}, {65, "A"}, {127, "⌂"}, {130, "é"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(c.byte)), c.glyph);
  }
}

// Every byte's glyph converts back to that byte.
TEST(Cp437, EveryGlyphConvertsBack) {
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(cp437_from_utf8(cp437_glyph(static_cast<std::uint8_t>(byte))),
              std::string(1, static_cast<char>(byte)));
  }
}

// UTF-8 to CP437: glyphs map, the rest becomes "?", broken UTF-8 stays as bytes.
TEST(Cp437, FromUtf8) {
  const struct {
    const char* utf8;
    std::string cp437;
  } cases[] = {
      {"Légalité", "L\x82galit\x82"},
      {"à ç è ê", "\x85 \x87 \x8A \x88"},
      {"日本", "??"},
      {"€", "?"},
      {"\xff", "\xff"},                          // not UTF-8 at all
      {"a\xc3", "a\xc3"},                        // cut at the end
      {"\xc3(", "\xc3("},                        // lead byte without continuation
      {"\xc0\xaf", "\xc0\xaf"},                  // overlong
      {"\xed\xa0\x80", "\xed\xa0\x80"},          // surrogate
      {"\xf4\x90\x80\x80", "\xf4\x90\x80\x80"},  // above U+10FFFF
      {"β", "\xe1"},
      {"\u00A0", "\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(cp437_from_utf8(c.utf8), c.cp437);
  }
}

// A character cut between two reads of a pipe is decoded once, whole.
TEST(Cp437, DecoderJoinsPiecesOfACharacter) {
  Utf8ToCp437Decoder decoder;
  EXPECT_TRUE(decoder.feed("\xe2").empty());
  EXPECT_TRUE(decoder.feed("\x86").empty());
  const auto chars = decoder.feed("\x91z");
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].byte, 24);
  EXPECT_FALSE(chars[0].plain);
  EXPECT_EQ(chars[1].byte, 'z');
  EXPECT_TRUE(decoder.finish().empty());
}

// An ASCII control is plain, so it acts; the glyph of the same code is a picture.
TEST(Cp437, DecoderTellsControlsFromGlyphs) {
  Utf8ToCp437Decoder decoder;
  const auto chars = decoder.feed("\r◙\n");
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].byte, 13);
  EXPECT_TRUE(chars[0].plain);
  EXPECT_EQ(chars[1].byte, 10);
  EXPECT_FALSE(chars[1].plain);
  EXPECT_EQ(chars[2].byte, 10);
  EXPECT_TRUE(chars[2].plain);
}

// A stream that ends inside a character gives its bytes back as CP437.
TEST(Cp437, DecoderFinishGivesBackACutCharacter) {
  Utf8ToCp437Decoder decoder;
  EXPECT_TRUE(decoder.feed("\xf0\x9f").empty());
  const auto chars = decoder.finish();
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].byte, 0xf0);
  EXPECT_EQ(chars[1].byte, 0x9f);
}

// CP437 to UTF-8 shows each byte as its glyph.
TEST(Cp437, ToUtf8) {
  EXPECT_EQ(utf8_from_cp437("Utiliser \x18\x19 pour"), "Utiliser ↑↓ pour");
  EXPECT_EQ(utf8_from_cp437("s\x82l\x82"
                            "ctionner"),
            "séléctionner");
}

}  // namespace
}  // namespace front_end
