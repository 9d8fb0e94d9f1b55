// The header, the menu and its key loop, driven with scripted keys on the screen model.
#include "front_end/installer/menu.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>

#include "front_end/core/dos_keys.h"
#include "front_end/core/native_system.h"
#include "front_end/installer/texts.h"
#include "tests/front_end/assembled_installer.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

const char kDown[] = "\x1b[B";
const char kUp[] = "\x1b[A";
const char kEnter[] = "\r";
constexpr std::uint8_t kSelectedBar = 0x1F;  // 15 on 1
constexpr std::uint8_t kOtherBar = 0x70;     // 0 on 7

// Key texts given in advance, as a system's layer gives them: keys and taps.
class ScriptedKeyTexts : public KeyReader {
 public:
  explicit ScriptedKeyTexts(std::vector<std::string> keys) : keys_(keys.begin(), keys.end()) {}

  std::string read_key(int timeout_ms) override {
    if (keys_.empty()) {
      if (timeout_ms < 0) throw NoMoreKeys();
      return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<std::string> keys_;
};

class MenuTest : public ::testing::Test {
 protected:
  // Runs the program on the keys; it stops where the keys run out, or at entry 6.
  // Returns true when the program ended through entry 6.
  bool run(std::initializer_list<const char*> typed) {
    for (const char* key : typed) keys.add(key);
    try {
      run_front_end(platform, installer.system);
    } catch (const NoMoreKeys&) {
      return false;
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }

  // Runs a new program on the keys until they run out, and takes its screen as this test's.
  void run_fresh(const std::vector<const char*>& typed) {
    ScreenModel fresh_screen;
    ScriptedKeys fresh_keys;
    InstallerPlatform fresh_platform{fresh_screen, fresh_keys, output};
    for (const char* key : typed) fresh_keys.add(key);
    EXPECT_THROW(run_front_end(fresh_platform, installer.system), NoMoreKeys);
    screen = fresh_screen;
  }

  // Runs a new program on key texts until they run out or entry 6 ends it, and takes its screen
  // as this test's. Returns true when the program ended through entry 6.
  bool run_key_texts(const std::vector<std::string>& typed) {
    ScreenModel fresh_screen;
    ScriptedKeyTexts fresh_keys(typed);
    InstallerPlatform fresh_platform{fresh_screen, fresh_keys, output};
    bool ended = false;
    try {
      run_front_end(fresh_platform, installer.system);
    } catch (const NoMoreKeys&) {
    } catch (const ProgramEnd&) {
      ended = true;
    }
    screen = fresh_screen;
    return ended;
  }

  // Every bar covers exactly columns 32 to 47 in its colours.
  void expect_bars(int selected) const {
    for (int entry = 1; entry <= 6; ++entry) {
      SCOPED_TRACE(entry);
      const std::uint8_t colours = entry == selected ? kSelectedBar : kOtherBar;
      for (int column = 32; column <= 47; ++column) {
        EXPECT_EQ(screen.cell(10 + entry, column).attribute, colours) << "column " << column;
      }
      EXPECT_NE(screen.cell(10 + entry, 48).attribute, colours);
    }
  }

  std::string row(int number) const { return screen.trimmed_row_text(number); }

  ScreenModel screen;
  ScriptedKeys keys;
  StringSink output;
  InstallerPlatform platform{screen, keys, output};
  AssembledInstaller installer;
};

TEST_F(MenuTest, FirstScreenShowsOnlyHeaderAndMenu) {
  EXPECT_FALSE(run({}));
  EXPECT_EQ(row(1), "Veltrane - Traduction de Korvath");
  EXPECT_EQ(row(2), "Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner");
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x0F);
  EXPECT_EQ(screen.cell(2, 1).attribute, 0x07);
  for (int r = 5; r <= 10; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  const char* labels[] = {"Patcher", "Légalité", "Informations", "Visiter", "Mailer", "Quitter"};
  for (int entry = 1; entry <= 6; ++entry) {
    EXPECT_EQ(row(10 + entry), std::string(31, ' ') + labels[entry - 1]);
  }
  for (int r = 17; r <= 25; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  expect_bars(1);
}

// The first screen is one write; each key that moves the bar is one more, and a key that changes
// nothing sends nothing.
TEST_F(MenuTest, EachKeyIsOneWrite) {
  EXPECT_FALSE(run({kDown, "x", kUp, kDown}));
  EXPECT_EQ(output.writes, 4);
  expect_bars(2);
}

TEST_F(MenuTest, ArrowsMoveTheSelectionAndWrapAround) {
  struct Case {
    std::vector<const char*> keys;
    int selected;
  } cases[] = {
      {{kDown}, 2},
      {{kDown, kDown, kDown}, 4},
      {{kUp}, 6},
      {{kUp, kUp}, 5},
      {{kUp, kDown}, 1},
      {{kDown, kDown, kDown, kDown, kDown}, 6},
      {{kDown, kDown, kDown, kDown, kDown, kDown}, 1},
      {{"\x1bOB", "\x1bOB"}, 3},  // the arrows' other form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    run_fresh(c.keys);
    expect_bars(c.selected);
  }
}

TEST_F(MenuTest, OtherKeysChangeNothingAndEscapeDoesNotQuit) {
  EXPECT_FALSE(run({kDown, "x", "7", " ", "\x1b[D", "\x1b[C", "\x03", "\x1b"}));
  expect_bars(2);
  for (int r = 5; r <= 10; ++r) EXPECT_EQ(row(r), "") << "row " << r;
}

TEST_F(MenuTest, TextEntriesShowTheirTextAboveTheMenuAndKeepTheirEntrySelected) {
  struct Case {
    std::vector<const char*> keys;
    int entry;
    std::string text_start;
  } cases[] = {
      {{kDown, kEnter}, 2, "Légalement, vous devez posseder la cartouche originale"},
      {{kDown, kDown, kEnter},
       3,
       "Korvath - Traduction Anglais - Français. Distribué le 31 Mars 2000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    run_fresh(c.keys);
    EXPECT_EQ(row(1), "Veltrane - Traduction de Korvath");
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6).substr(0, c.text_start.size()), c.text_start);
    expect_bars(c.entry);
    EXPECT_EQ(screen.cell(6, 1).attribute, 0x07);
  }
}

TEST_F(MenuTest, AnotherEntryClearsThePreviousText) {
  EXPECT_FALSE(run({kDown, kDown, kEnter, kUp, kEnter}));
  EXPECT_EQ(row(6).substr(0, 11), "Légalement");
  expect_bars(2);
  // The information text was longer: none of it may stay below the legal text.
  EXPECT_EQ(screen.row_text(9).find("Version traduite"), std::string::npos);
}

// On a screen that can be touched, a tap (or a click) on an entry runs it at once; a tap beside
// the bars changes nothing. The menu's rows are marked as a menu, with the entry selected.
TEST_F(MenuTest, ATapRunsTheEntryTapped) {
  using dos_key::tap;
  const std::string down = dos_key::extended(dos_key::kDown);
  struct Case {
    std::vector<std::string> keys;
    int selected;
    std::string row_6;  // the start of the text of the entry that ran, if any
  } cases[] = {
      {{tap({13, 32})}, 3, "Korvath - Traduction Anglais"},
      {{tap({13, 47})}, 3, "Korvath - Traduction Anglais"},
      {{tap({12, 40})}, 2, "Légalement"},
      {{down, tap({12, 33})}, 2, "Légalement"},
      {{tap({12, 31})}, 1, ""},  // beside the bars
      {{tap({12, 48})}, 1, ""},
      {{tap({10, 40})}, 1, ""},  // above and below them
      {{tap({17, 40})}, 1, ""},
      {{tap({1, 1})}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    EXPECT_FALSE(run_key_texts(c.keys));
    expect_bars(c.selected);
    EXPECT_EQ(screen.menu(), (MenuMark{11, 6, 32, 16, c.selected}));
    EXPECT_EQ(row(6).substr(0, c.row_6.size()), c.row_6);
    if (c.row_6.empty()) {
      EXPECT_EQ(row(6), "");
    }
  }
  EXPECT_TRUE(run_key_texts({tap({16, 40})}));
  EXPECT_EQ(row(6).substr(0, 32), "Merci d'utiliser les traductions");
  EXPECT_EQ(screen.menu().first_row, 0) << "the farewell screen has no menu";
}

TEST_F(MenuTest, QuitLeavesTheFarewellTextOnScreen) {
  EXPECT_TRUE(run({kUp, kEnter}));
  EXPECT_EQ(row(1), "Veltrane - Traduction de Korvath");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6).substr(0, 47), "Merci d'utiliser les traductions Veltrane ! N'o");
  for (int r = 11; r <= 16; ++r) EXPECT_EQ(row(r), "") << "the menu must not be redrawn";
  EXPECT_FALSE(keys.has_keys());
}

}  // namespace
}  // namespace front_end
