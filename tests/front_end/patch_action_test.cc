// The patch action in a temporary folder with the real assembled zozez.exe.
#include "front_end/installer/patch_action.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "front_end/core/folder_guard.h"
#include "front_end/core/native_system.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/texts.h"
#include "tests/front_end/installer_platform.h"
#include "tests/front_end/patch_action_fixture.h"
#include "tests/front_end/stand_in_interpreter.h"
#include "tests/support/scripted_io.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;
namespace fs = std::filesystem;

class PatchActionTest : public PatchActionFixture {
 protected:
  // The distribution knows no image: its length only is tested.
  void SetUp() override { lay_out({}); }

  // What a run of the action in another process left: its screen and whether it rang the bell,
  // or the failure report's message when it failed.
  struct ChildRun {
    std::string screen;
    bool bell = false;
    std::string failure;
  };

  // Runs the action in a child process that may not write to the folder unless
  // `writable_folder`. As root, which permissions do not stop, the child becomes the user
  // "nobody" and the folder belongs to root; otherwise the folder's write permission goes.
  ChildRun run_action_as_unprivileged_user(bool writable_folder) {
    const bool root = geteuid() == 0;
    const passwd* nobody = getpwnam("nobody");
    const group* nogroup = getgrnam("nogroup");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nogroup != nullptr ? nogroup->gr_gid : 65534;
    mode_t mode = writable_folder ? 0755 : 0555;
    if (root) mode = writable_folder ? 0777 : 0755;
    EXPECT_EQ(chmod(".", mode), 0);
    int report[2];
    EXPECT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      if (root && (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
                   setresuid(uid, uid, uid) != 0)) {
        _exit(2);
      }
      ScreenModel child_screen;
      ScriptedKeys child_keys;
      StringSink child_output;
      InstallerPlatform child_platform{child_screen, child_keys, child_output};
      std::string message;
      try {
        run_patch_action(child_platform, texts);
        message =
            (child_output.text.find('\a') != std::string::npos ? "B" : "-") + child_screen.dump();
      } catch (const PlatformFailure& failure) {
        message = std::string("F") + failure.what();
      }
      for (std::size_t done = 0; done < message.size();) {
        const ssize_t put = write(report[1], message.data() + done, message.size() - done);
        if (put <= 0) _exit(3);
        done += static_cast<std::size_t>(put);
      }
      _exit(0);
    }
    close(report[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
      message.append(buffer, got);
    close(report[0]);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(chmod(".", 0755), 0);  // so that the folder can be emptied and removed
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ChildRun run;
    if (message.empty()) return run;
    if (message[0] == 'F') {
      run.failure = message.substr(1);
    } else {
      run.bell = message[0] == 'B';
      run.screen = message.substr(1);
    }
    return run;
  }
};

TEST_F(PatchActionTest, MakesTheTranslatedImageAndCleansUp) {
  write_file("krv.smc", kImage);
  leave_stale_outputs();
  choose_patcher();
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(read_file("krv.smc") == kImage);
  EXPECT_FALSE(file_exists("vtips.exe"));
  EXPECT_FALSE(file_exists("zozez.ips"));
  EXPECT_TRUE(read_file("zozez.exe") == kDistribution);
  // Header, an empty row, then the tool's own lines; the menu over it with entry 1 selected.
  EXPECT_EQ(row(1), "Veltrane - Traduction de Korvath");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Application de zozez.ips...");
  EXPECT_NE(screen.dump().find("\nPatch appliqué avec succès !"), std::string::npos)
      << screen.dump();
  EXPECT_EQ(screen.cell(11, 32).attribute, 0x1F);
  EXPECT_FALSE(bell_rang());
}

TEST_F(PatchActionTest, TwoRunsInARowGiveTheSameImage) {
  write_file("krv.smc", kImage);
  run_patch_action(platform, texts);
  run_patch_action(platform, texts);
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_FALSE(file_exists("vtips.exe"));
}

TEST_F(PatchActionTest, ImageOfAnotherLengthIsRefusedAndNothingIsTouched) {
  struct Case {
    const char* name;
    std::string image;
  } cases[] = {
      {"one byte short", kImage.substr(0, kImage.size() - 1)},
      {"one byte more", kImage + "x"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("krv.smc", c.image);
    leave_stale_outputs();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6),
              "La rom (krv.smc) est introuvable ou ne correspond pas au patch à appliquer. Véri");
    EXPECT_EQ(row(7).substr(0, 13), "fiez que krv.");
    expect_stale_outputs_untouched();
    EXPECT_TRUE(read_file("krv.smc") == c.image);
  }
}

TEST_F(PatchActionTest, MissingImageLeavesAnEmptyOneAndFailsTheSameWayTwice) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 23), "La rom (krv.smc) est in");
    EXPECT_EQ(read_file("krv.smc"), "");
    EXPECT_FALSE(file_exists("zozez.smc"));
  }
}

// The program's own file, wherever it is and whatever zozez.exe stands in the folder, must hold
// both pieces whole.
TEST_F(PatchActionTest, MissingOrTruncatedDistributionFileIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    bool present;
    size_t length;
  } cases[] = {
      {"missing", false, 0},
      {"one byte short", true, kDistribution.size() - 1},
      {"only the front end", true, static_cast<size_t>(layout_of_distribution_file().tool_base)},
  };
  TempDir elsewhere;
  const std::string own_file = elsewhere.file("zozez (1).exe");
  write_file("krv.smc", kImage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(own_file.c_str());
    if (c.present) write_file(own_file, kDistribution.substr(0, c.length));
    use_as_own_program(own_file);
    leave_stale_outputs();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 35), "Le fichier zozez.exe est introuvabl");
    EXPECT_EQ(file_exists(own_file), c.present) << "no empty file may be created";
    expect_stale_outputs_untouched();
    EXPECT_TRUE(read_file("zozez.exe") == kDistribution);
  }
}

TEST_F(PatchActionTest, ExtractedPiecesEqualTheBytesOfTheDistributionFile) {
  const DistributionLayout layout = layout_of_distribution_file();
  EXPECT_TRUE(extract_piece(platform, texts, layout.tool_base, layout.tool_length, "vtips.exe"));
  EXPECT_TRUE(extract_piece(platform, texts, layout.patch_base, layout.patch_length, "zozez.ips"));
  EXPECT_TRUE(read_file("vtips.exe") == read_file(VTIPS_PATH));
  EXPECT_TRUE(read_file("zozez.ips") == read_file(SAMPLE_DIR "/zozez.ips"));
  EXPECT_EQ(read_file("zozez.ips").size(), static_cast<size_t>(layout.patch_length));
}

// Written over a longer file, the piece is not whole: the old tail would follow the end marker.
TEST_F(PatchActionTest, ExtractionOverALongerFileIsNotWhole) {
  const DistributionLayout layout = layout_of_distribution_file();
  write_file("zozez.ips", kPatch + test_support::bytes({0x00, 0x10, 0x00}));
  EXPECT_FALSE(extract_piece(platform, texts, layout.patch_base, layout.patch_length, "zozez.ips"));
  write_file("vtips.exe", "a shorter file");
  EXPECT_TRUE(extract_piece(platform, texts, layout.tool_base, layout.tool_length, "vtips.exe"));
  EXPECT_TRUE(read_file("vtips.exe") == kTool);
}

// An output name that leads to the image or to the distribution file is refused before
// anything is deleted: the bell, one message, and every name and byte as it was.
TEST_F(PatchActionTest, OutputThatLeadsToAnInputIsRefusedAndNothingIsTouched) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"the image moved to zozez.smc and linked back",
       [] {
         fs::rename("krv.smc", "zozez.smc");
         fs::create_symlink("zozez.smc", "krv.smc");
       }},
      {"the image moved to vtips.exe and linked back through a second link",
       [] {
         fs::rename("krv.smc", "vtips.exe");
         fs::create_symlink("vtips.exe", "other");
         fs::create_symlink("other", "krv.smc");
       }},
      {"zozez.smc a link to the image", [] { fs::create_symlink("krv.smc", "zozez.smc"); }},
      {"zozez.smc a hard link of the image", [] { fs::create_hard_link("krv.smc", "zozez.smc"); }},
      {"zozez.ips a link to zozez.exe", [] { fs::create_symlink("zozez.exe", "zozez.ips"); }},
      {"vtips.exe a hard link of zozez.exe",
       [] { fs::create_hard_link("zozez.exe", "vtips.exe"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file("zozez.exe", kDistribution);
    write_file("krv.smc", kImage);
    c.arrange();
    const auto before = folder_snapshot();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6).substr(0, 62),
              "Le fichier zozez.smc, zozez.ips ou vtips.exe est un lien vers ");
    EXPECT_EQ(folder_snapshot(), before);
    EXPECT_TRUE(read_file("krv.smc") == kImage);
  }
}

// Old outputs that the deletes cannot remove (a folder that cannot be written to), files of the
// player's under the pieces' names, and a folder where the copy cannot be written: the bell, one
// message, no tool run, nothing deleted or written.
TEST_F(PatchActionTest, OutputsThatCannotBeDeletedAreRefused) {
  TempDir elsewhere;
  ASSERT_EQ(chmod(elsewhere.path().c_str(), 0777), 0);
  const std::string outside = elsewhere.file("written_through_a_link");
  const std::string leftover = "Impossible de supprimer zozez.smc, zozez.ips ou vtips.exe, restés";
  const std::string player_patch = "Le fichier zozez.ips n'a pas été créé par l'installation : il";
  const std::string player_tool = "Le fichier vtips.exe n'a pas été créé par l'installation : il";
  const struct {
    const char* name;
    bool writable_folder;
    std::function<void()> arrange;
    std::string message;  // the start of the message on row 6
  } cases[] = {
      {"read-only folder: the pieces left by an earlier run, an old image", false,
       [] {
         write_file("zozez.ips", kPatch);
         write_file("vtips.exe", kTool);
         write_file("zozez.smc", "old image");
         chmod("zozez.ips", 0666);
         chmod("vtips.exe", 0777);
         chmod("zozez.smc", 0666);
       },
       leftover},
      {"read-only folder: a patch cut short by a run that was stopped", false,
       [] {
         write_file("zozez.ips", kPatch.substr(0, 70'000));
         chmod("zozez.ips", 0666);
       },
       leftover},
      {"read-only folder: a whole patch with three more bytes, the tool, an old image", false,
       [] {
         // Read after the end marker, the three more bytes truncate the image to 4,096 bytes.
         write_file("zozez.ips", kPatch + test_support::bytes({0x00, 0x10, 0x00}));
         write_file("vtips.exe", kTool);
         write_file("zozez.smc", "old image");
         chmod("zozez.ips", 0666);
         chmod("vtips.exe", 0777);
         chmod("zozez.smc", 0666);
       },
       player_patch},
      {"read-only folder: an old image alone", false,
       [] {
         write_file("zozez.smc", kImage);
         chmod("zozez.smc", 0666);
       },
       "Écriture impossible dans ce dossier : zozez.smc n'a pas été créé."},
      {"read-only folder: vtips.exe a link to nowhere", false,
       [&] { fs::create_symlink(outside, "vtips.exe"); }, player_tool},
      {"a folder named zozez.ips", true,
       [] {
         write_file("zozez.smc", "old image");
         fs::create_directory("zozez.ips");
         write_file("vtips.exe", kTool);
       },
       player_patch},
      {"a tool of the player's", true, [] { write_file("vtips.exe", "old tool"); }, player_tool},
      {"a folder named like the temporary copy", true, [] { fs::create_directory("zozez.tmp"); },
       "Le fichier zozez.tmp n'a pas été créé par l'installation : il"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file("zozez.exe", kDistribution);
    write_file("krv.smc", kImage);
    c.arrange();
    const auto expected = folder_snapshot();
    const ChildRun run = run_action_as_unprivileged_user(c.writable_folder);
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.bell);
    EXPECT_NE(run.screen.find("\n\n" + c.message), std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find("Patch appliqu"), std::string::npos);
    EXPECT_EQ(folder_snapshot(), expected);
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
  }
}

// While another installer holds the image's lock, the action refuses and touches nothing; once
// the lock is free again, the action goes through.
TEST_F(PatchActionTest, ImageLockedByAnotherInstallerIsRefused) {
  write_file("krv.smc", kImage);
  leave_stale_outputs();
  {
    const ExclusiveLock other_installer("krv.smc");
    ASSERT_TRUE(other_installer.held());
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6),
              "Une autre installation est en cours dans ce dossier (krv.smc est verrouillé). At");
    expect_stale_outputs_untouched();
    EXPECT_TRUE(read_file("krv.smc") == kImage);
  }
  output.text.clear();
  run_patch_action(platform, texts);
  EXPECT_FALSE(bell_rang());
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
}

// The lock is held through every command line, up to the last delete: an interpreter named by
// COMSPEC, which asks flock(1) about the image before it carries each line out, finds it taken.
// The front end writes the copy itself, under a temporary name, and the tool patches that.
TEST_F(PatchActionTest, LockIsHeldWhileEveryCommandRuns) {
  TempDir tools;
  const std::string log = tools.file("log");
  // Called as: interpreter.sh /C LINE
  const StandInInterpreter interpreter(
      R"(if flock --nonblock krv.smc true; then state=free; else state=locked; fi
echo "$state $2" >> ")" +
      log +
      R"("
set -- $2
case $1 in
  del) rm -f "$2" ;;
  copy) cp "$2" "$3" ;;
  vtips.exe) chmod +x vtips.exe; ./vtips.exe "$2" "$3" "$4" ;;
esac
)");
  write_file("krv.smc", kImage);
  run_patch_action(platform, texts);
  EXPECT_EQ(read_file(log),
            "locked del zozez.ips >nul\n"
            "locked del vtips.exe >nul\n"
            "locked vtips.exe a zozez.ips zozez.tmp\n"
            "locked del zozez.ips >nul\n"
            "locked del vtips.exe >nul\n");
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(ExclusiveLock("krv.smc").held()) << "released at the end";
}

// Keys typed while the action runs, or queued before it started, are dropped when it ends: Down
// and Enter do not open "Légalité", a second Enter does not run the action again.
TEST_F(PatchActionTest, KeysTypedDuringTheActionAreDropped) {
  write_file("krv.smc", kImage);
  keys.add("\r");
  keys.add("\x1b[B");
  keys.add("\r");
  keys.add("\r");
  EXPECT_THROW(run_front_end(platform), NoMoreKeys);
  EXPECT_NE(screen.dump().find("Patch appliqué avec succès !"), std::string::npos);
  EXPECT_EQ(screen.dump().find("Légalement"), std::string::npos);
  EXPECT_EQ(screen.cell(11, 32).attribute, 0x1F) << "entry 1 still selected";
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
}

// Without a known image, the tool's exit status decides: a result is named zozez.smc only when
// the tool ended with 0; otherwise the bell, one line, and an earlier zozez.smc as it was.
TEST_F(PatchActionTest, ToolThatFailsLeavesTheEarlierResult) {
  const StandInInterpreter interpreter(R"(set -- $2
case $1 in
  del) rm -f "$2" ;;
  vtips.exe) echo "zozez.tmp: erreur" >&2; printf 'half' > "$4"; exit 1 ;;
esac
)");
  write_file("krv.smc", kImage);
  write_file("zozez.smc", "earlier result");
  run_patch_action(platform, texts);
  EXPECT_TRUE(bell_rang());
  EXPECT_NE(
      screen.dump().find("zozez.tmp: erreur\nLe patch n'a pas pu être appliqué : zozez.smc n'a "
                         "pas été créé."),
      std::string::npos)
      << screen.dump();
  EXPECT_EQ(read_file("zozez.smc"), "earlier result");
  for (const char* name : {"zozez.tmp", "zozez.ips", "vtips.exe"}) EXPECT_FALSE(file_exists(name));
}

}  // namespace
}  // namespace front_end
