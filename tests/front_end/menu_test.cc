// The header, the menu and its key loop, driven with scripted keys on the screen model.
#include "front_end/installer/menu.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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
