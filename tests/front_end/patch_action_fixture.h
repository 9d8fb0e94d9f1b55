// A fixture for tests of the patch action on every system: a player's folder,
// fresh and current, with the real assembled zozez.exe in it and as the
// program's own file, and a platform over a scripted keyboard and screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "distribution/assembly.h"
#include "distribution/layout_record.h"
#include "front_end/core/native_system.h"
#include "front_end/core/platform.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/patch_action.h"
#include "front_end/installer/texts.h"
#include "tests/front_end/assembled_installer.h"
#include "tests/front_end/installer_platform.h"
#include "tests/front_end/work_folders.h"
#include "tests/support/scripted_io.h"
#include "tests/support/test_support.h"

namespace front_end {

/// The sample image, its translation, the distribution file, and the pieces inside it.
inline const std::string kImage = test_support::read_file(SAMPLE_DIR "/krv.smc");
inline const std::string kTranslated = test_support::read_file(SAMPLE_DIR "/zozez_translated.smc");
inline const std::string& kDistribution = assembled_distribution();
inline const std::string kPatch = test_support::read_file(SAMPLE_DIR "/zozez.ips");
inline const std::string kTool = test_support::read_file(VTIPS_PATH);

/// What the current folder holds, name by name: a file's length and a hash of its bytes, a
/// link's target, or "folder"; short enough to read in a failure message.
inline std::map<std::string, std::string> folder_snapshot() {
  std::map<std::string, std::string> snapshot;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      snapshot[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      snapshot[name] = "folder";
    } else if (!entry.is_regular_file()) {
      snapshot[name] = "special file";  // reading a FIFO would wait for a writer
    } else {
      const std::string content = test_support::read_file(name);
      snapshot[name] = std::to_string(content.size()) + " bytes, hash " +
                       std::to_string(std::hash<std::string>{}(content));
    }
  }
  return snapshot;
}

/// Removes everything in the current folder.
inline void empty_current_folder() {
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("."))
    std::filesystem::remove_all(entry);
}

/// The patch action run by the test program as if it were the assembled zozez.exe.
class PatchActionFixture : public ::testing::Test {
 protected:
  /// Knows the image as `knowledge` says (all zero: the length only), and puts a copy of
  /// zozez.exe in the folder, as a player's folder holds it.
  void lay_out(const common::ImageKnowledge& knowledge) {
    installer_ = std::make_unique<AssembledInstaller>(knowledge);
    test_support::write_file("zozez.exe", kDistribution);
  }

  /// What the action works with.
  InstallerSystem& system() { return installer_->system; }

  /// Runs the action, the image `given` (UTF-8, "" for none) named at start.
  void patch(const std::string& given = "") {
    installer_->given = {given, given, false};
    run_patch_action(platform, texts, system());
    platform.present();  // as the menu's wait for the next key does
  }

  /// Chooses "Patcher" from the menu; returns when the menu is back and waits for a key.
  void choose_patcher() {
    keys.add("\r");
    EXPECT_THROW(run_front_end(platform, system()), NoMoreKeys);
  }

  /// A row of the screen, without its trailing blanks.
  std::string row(int number) const { return screen.trimmed_row_text(number); }

  /// True when the bell was sent to the screen.
  bool bell_rang() const { return output.text.find('\a') != std::string::npos; }

  /// The folder's names that are none of the player's: work folders left behind.
  static std::vector<std::string> work_folders_left() { return work_folders_in("."); }

  test_support::CurrentFolder folder_;
  ScreenModel screen;
  ScriptedKeys keys;
  StringSink output;
  InstallerPlatform platform{screen, keys, output};
  Texts texts = build_texts();
  std::unique_ptr<AssembledInstaller> installer_;
};

}  // namespace front_end
