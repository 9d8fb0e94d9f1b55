// Holding back one whole line of a program's output, fed in pieces as a pipe gives it.
#include "front_end/core/held_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace front_end {
namespace {

// What reaches the screen of `pieces` (UTF-8), as CP437 bytes, and whether the line was held
// back.
std::string shown(const std::vector<std::string>& pieces, const std::string& held_text,
                  bool& held) {
  Utf8ToCp437Decoder decoder;
  HeldLine holder(held_text);
  std::string screen;
  const auto add = [&](const std::vector<HeldLine::Char>& chars) {
    for (const HeldLine::Char& c : chars) screen += static_cast<char>(c.byte);
  };
  for (const std::string& piece : pieces) add(holder.feed(decoder.feed(piece)));
  add(holder.feed(decoder.finish()));
  add(holder.finish());
  held = holder.held();
  return screen;
}

TEST(HeldLine, OnlyAWholeLineEqualToTheTextIsHeldBack) {
  const std::string ok = "Patch appliqué avec succès !";
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::string screen;
    bool held;
  } cases[] = {
      {"the last line",
       {"Application...\n", "regular 1\r", "\nPatch appliqué avec succès !\n"},
       "Application...\nregular 1\r\n",
       true},
      {"cut anywhere, even inside a character",
       {"A\n\nPatch appliqu\xC3", "\xA9 avec succ", "ès !", "\n"},
       "A\n\n",
       true},
      {"ended by CR LF", {"A\n" + ok + "\r\n"}, "A\n", true},
      {"the output's last bytes, unended", {"A\n" + ok}, "A\n", true},
      {"output after it: shown in its place", {ok + "\nmore\n"}, ok + "\nmore\n", false},
      {"longer than the text", {ok + " (ou presque)\n"}, ok + " (ou presque)\n", false},
      {"only its start", {"Patch appliqué\n"}, "Patch appliqué\n", false},
      {"not at a line's start", {"x" + ok + "\n"}, "x" + ok + "\n", false},
      {"a failure", {"zozez.tmp: erreur\n"}, "zozez.tmp: erreur\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool held = false;
    EXPECT_EQ(shown(c.pieces, cp437_from_utf8(ok), held), cp437_from_utf8(c.screen));
    EXPECT_EQ(held, c.held);
  }
}

TEST(HeldLine, AnEmptyTextHoldsNothing) {
  bool held = true;
  EXPECT_EQ(shown({"\n\nline\n"}, "", held), "\n\nline\n");
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace front_end
