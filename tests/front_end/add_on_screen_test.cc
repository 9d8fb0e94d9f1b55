// The add-ons' screen driven with key texts on the screen model: its lines and bars, the bar
// around both ends, Space and Enter on an add-on, Enter and Space on "Installer", taps, Escape.
#include "front_end/installer/add_on_screen.h"

#include <gtest/gtest.h>

#include <deque>

#include "front_end/core/cp437.h"
#include "front_end/core/dos_keys.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"

namespace front_end {
namespace {

const std::string kDown = dos_key::extended(dos_key::kDown);
const std::string kUp = dos_key::extended(dos_key::kUp);
const std::string kEnter = "\r";
const std::string kEscape = "\x1b";
constexpr std::uint8_t kSelectedBar = 0x1F;  // 15 on 1
constexpr std::uint8_t kOtherBar = 0x70;     // 0 on 7

// Key texts that come while the screen waits for one, as a system's layer gives them: none is
// typed ahead, which the screen would drop.
class KeyTexts : public KeyReader {
 public:
  std::string read_key(int timeout_ms) override {
    if (timeout_ms >= 0) return {};
    if (keys.empty()) throw NoMoreKeys();
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
  }
  std::deque<std::string> keys;
};

class AddOnScreenTest : public ::testing::Test {
 protected:
  // What choose_add_ons gives for the keys.
  std::optional<std::size_t> choose(std::vector<std::string> typed) {
    keys.keys.assign(typed.begin(), typed.end());
    return choose_add_ons(platform, texts, labels);
  }

  std::string row(int number) const { return screen.trimmed_row_text(number); }
  std::uint8_t colours(int row, int column) const { return screen.cell(row, column).attribute; }

  ScreenModel screen;
  KeyTexts keys;
  StringSink output;
  InstallerPlatform platform{screen, keys, output};
  Texts texts = build_texts();
  std::vector<std::string> labels = {cp437_from_utf8("Titres d'origine"),
                                     cp437_from_utf8("Police")};
};

TEST_F(AddOnScreenTest, ItsLinesAndBarsAsTheMenuDrawsThem) {
  draw_add_ons(platform, texts, labels, 0b10, 2);
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Options : ESPACE ou ENTREE coche ou décoche, ECHAP revient au menu.");
  EXPECT_EQ(row(11), std::string(31, ' ') + "[ ] Titres d'origine");
  EXPECT_EQ(row(12), std::string(31, ' ') + "[X] Police");
  EXPECT_EQ(row(13), std::string(31, ' ') + "Installer");
  for (int column = 32; column <= 51; ++column) {
    EXPECT_EQ(colours(11, column), kOtherBar) << column;
    EXPECT_EQ(colours(13, column), kSelectedBar) << column;
  }
  EXPECT_NE(colours(13, 52), kSelectedBar) << "every bar as wide as the widest line";
}

TEST_F(AddOnScreenTest, TheKeysChooseAndGoOn) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::optional<std::size_t> chosen;
  } cases[] = {
      {"Enter at once: none", {kEnter}, 0},
      {"Space on Installer changes nothing", {" ", kEnter}, 0},
      {"down around to the first, Space", {kDown, " ", kDown, kDown, kEnter}, 0b01},
      {"up to the second, Enter chooses it", {kUp, kEnter, kDown, kEnter}, 0b10},
      {"Enter twice leaves it out again", {kUp, kEnter, kEnter, kDown, kEnter}, 0},
      {"both, then up around to Installer", {kDown, " ", kDown, " ", kUp, kUp, kEnter}, 0b11},
      {"another key changes nothing", {"a", dos_key::extended(dos_key::kLeft), kEnter}, 0},
      {"Escape: nothing", {kDown, " ", kEscape}, std::nullopt},
      {"a tap chooses an add-on",
       {dos_key::tap({12, 40}), dos_key::tap({12, 51}), dos_key::tap({11, 32}),
        dos_key::tap({13, 45})},
       0b01},
      {"a tap beside the bars does nothing",
       {dos_key::tap({12, 52}), dos_key::tap({14, 40}), dos_key::tap({10, 40}), kEnter},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NO_THROW(EXPECT_EQ(choose(c.keys), c.chosen)) << c.name;
  }
  // After Escape the menu comes back over a cleared screen.
  choose({kEscape});
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(11), "");
}

}  // namespace
}  // namespace front_end
