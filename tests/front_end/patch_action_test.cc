// The patch action in a temporary folder with the real assembled zozez.exe.
#include "front_end/installer/patch_action.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "front_end/core/native_system.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/texts.h"
#include "front_end/posix/posix_player_folder.h"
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

// An interpreter that carries out the tool's line, as COMSPEC would: in the folder it is run in.
constexpr const char* kToolInterpreter = R"(set -- $2
case $1 in
  vtips.exe) chmod +x vtips.exe; exec ./vtips.exe "$2" "$3" "$4" ;;
esac
)";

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

  // Runs the action in a child process that may not write to the folder. As root, which
  // permissions do not stop, the child becomes the user "nobody" and the folder belongs to
  // root; otherwise the folder's write permission goes.
  ChildRun run_action_in_read_only_folder() {
    const bool root = geteuid() == 0;
    const passwd* nobody = getpwnam("nobody");
    const group* nogroup = getgrnam("nogroup");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nogroup != nullptr ? nogroup->gr_gid : 65534;
    EXPECT_EQ(chmod(".", 0555), 0);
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
        run_patch_action(child_platform, texts, system());
        child_platform.present();  // as the menu's wait for the next key does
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

  // Runs the action expecting a refusal: the bell, `line` starting on row 6, and the folder
  // exactly as it was.
  void expect_refused_untouched(const std::string& line, const std::string& given = "") {
    const auto before = folder_snapshot();
    output.text.clear();
    patch(given);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(5), "");
    // The row shows the line's start, up to 80 columns.
    const std::string shown = row(6);
    const std::size_t common = std::min(shown.size(), line.size());
    EXPECT_EQ(shown.substr(0, common), line.substr(0, common));
    EXPECT_GE(common, 40u) << shown;
    EXPECT_EQ(folder_snapshot(), before);
  }
};

TEST_F(PatchActionTest, MakesTheTranslatedImageAndCleansUp) {
  write_file("krv.smc", kImage);
  write_file("zozez.smc", "earlier result");
  choose_patcher();
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(read_file("krv.smc") == kImage);
  EXPECT_TRUE(read_file("zozez.exe") == kDistribution);
  EXPECT_EQ(folder_snapshot().size(), 3u) << "krv.smc, zozez.exe and zozez.smc, nothing else";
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
  patch();
  patch();
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(work_folders_left().empty());
}

// Whatever of the player's bears a name that the installer uses for its work is never opened,
// renamed or deleted: the work happens in a folder of its own.
TEST_F(PatchActionTest, ThePlayersFilesAreNeverTouched) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"a text file named like the copy", [] { write_file("zozez.tmp", "my notes"); }},
      {"a link named like the copy", [] { fs::create_symlink("krv.smc", "zozez.tmp"); }},
      {"a FIFO named like the copy", [] { ASSERT_EQ(mkfifo("zozez.tmp", 0644), 0); }},
      {"a folder named like the copy", [] { fs::create_directory("zozez.tmp"); }},
      {"the release's zozez.ips, equal to the patch", [] { write_file("zozez.ips", kPatch); }},
      {"an empty zozez.ips", [] { write_file("zozez.ips", ""); }},
      {"a tool of the player's", [] { write_file("vtips.exe", "old tool"); }},
      {"the tool as an earlier installer took it out", [] { write_file("vtips.exe", kTool); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file("zozez.exe", kDistribution);
    write_file("krv.smc", kImage);
    c.arrange();
    auto expected = folder_snapshot();
    patch();
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
    auto after = folder_snapshot();
    after.erase("zozez.smc");
    EXPECT_EQ(after, expected);
  }
}

// The result replaces what bears its name only by a rename: a link is replaced, never written
// through; a folder of that name is refused with the result's line, and nothing is left.
TEST_F(PatchActionTest, TheResultNeverGoesThroughALinkOrOverAFolder) {
  TempDir elsewhere;
  const std::string outside = elsewhere.file("outside.smc");
  write_file(outside, "not mine to write");
  write_file("krv.smc", kImage);
  fs::create_symlink(outside, "zozez.smc");
  patch();
  EXPECT_FALSE(fs::is_symlink("zozez.smc"));
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_EQ(read_file(outside), "not mine to write");

  fs::remove("zozez.smc");
  fs::create_directory("zozez.smc");
  write_file("zozez.smc/inside", "kept");
  output.text.clear();
  patch();
  EXPECT_TRUE(bell_rang());
  const std::string dump = screen.dump();
  EXPECT_NE(dump.find("Le résultat n'a pas pu prendre le nom zozez.smc"), std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("succès"), std::string::npos) << "the tool's success line is held back";
  EXPECT_EQ(read_file("zozez.smc/inside"), "kept");
  EXPECT_TRUE(work_folders_left().empty());
}

// An image that bears the result's name, or leads there, would be replaced by its own
// translation: refused, nothing touched.
TEST_F(PatchActionTest, AnImageUnderTheResultsNameIsRefused) {
  write_file("zozez.smc", kImage);
  fs::create_symlink("zozez.smc", "krv.smc");
  expect_refused_untouched(
      "La rom krv.smc porte le nom du résultat zozez.smc, ou y mène par un lien : elle serait "
      "remplacée.");
}

TEST_F(PatchActionTest, ImageOfAnotherLengthIsRefusedAndNothingIsTouched) {
  const struct {
    const char* name;
    std::string image;
  } cases[] = {
      {"one byte short", kImage.substr(0, kImage.size() - 1)},
      {"one byte more", kImage + "x"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("krv.smc", c.image);
    expect_refused_untouched(
        "La rom (krv.smc) est introuvable ou ne correspond pas au patch à appliquer. Véri");
    EXPECT_EQ(row(7).substr(0, 13), "fiez que krv.");
  }
}

// What bears the image's name, when it is no image to read: one line naming it, and nothing
// created, neither in the folder nor where a link leads.
TEST_F(PatchActionTest, NoImageToReadIsSaidInOneLineAndNothingIsCreated) {
  TempDir elsewhere;
  const std::string outside = elsewhere.file("target_of_the_link");
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::string given;
    std::string line;
  } cases[] = {
      {"no krv.smc", [] {}, "",
       "La rom (krv.smc) est introuvable dans ce dossier : placez-la dans le même dossier que"},
      {"krv.smc a link that leads nowhere", [&] { fs::create_symlink(outside, "krv.smc"); }, "",
       "krv.smc est un lien vers un fichier introuvable : rien n'a été modifié."},
      {"krv.smc a folder", [] { fs::create_directory("krv.smc"); }, "",
       "krv.smc est un dossier, pas une rom : rien n'a été modifié."},
      {"a given image that is not there", [] {}, "Korvath.sfc",
       "Le fichier Korvath.sfc est introuvable : vérifiez son nom et son dossier."},
      {"a given FIFO", [] { ASSERT_EQ(mkfifo("image.fifo", 0644), 0); }, "image.fifo",
       "image.fifo n'est pas un fichier ordinaire, pas une rom : rien n'a été modifié."},
      {"a given device", [] { fs::create_symlink("/dev/zero", "zero.smc"); }, "zero.smc",
       "zero.smc n'est pas un fichier ordinaire, pas une rom : rien n'a été modifié."},
      {"a given folder", [] { fs::create_directory("roms"); }, "roms",
       "roms est un dossier, pas une rom : rien n'a été modifié."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file("zozez.exe", kDistribution);
    c.arrange();
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      expect_refused_untouched(c.line, c.given);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
  }
}

// A read-only folder: the missing image is said so, and the right image gets the write
// failure's line; neither ends the program, and nothing changes.
TEST_F(PatchActionTest, ReadOnlyFolderIsSaidInOneLine) {
  const struct {
    const char* name;
    bool image;
    std::string line;
  } cases[] = {
      {"without an image", false, "La rom (krv.smc) est introuvable dans ce dossier"},
      {"with the image", true, "Écriture impossible dans ce dossier : zozez.smc n'a pas été créé."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file("zozez.exe", kDistribution);
    if (c.image) write_file("krv.smc", kImage);
    const auto before = folder_snapshot();
    const ChildRun run = run_action_in_read_only_folder();
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.bell);
    EXPECT_NE(run.screen.find("\n\n" + c.line), std::string::npos) << run.screen;
    EXPECT_EQ(folder_snapshot(), before);
  }
}

// The program's own file, wherever it is and whatever zozez.exe stands in the folder, must hold
// both pieces whole.
TEST_F(PatchActionTest, MissingOrTruncatedDistributionFileIsRefusedBeforeAnythingChanges) {
  const struct {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(own_file.c_str());
    if (c.present) write_file(own_file, kDistribution.substr(0, c.length));
    installer_ = std::make_unique<AssembledInstaller>(common::ImageKnowledge{}, own_file);
    expect_refused_untouched("Le fichier zozez.exe est introuvable ou incomplet. Vérifiez qu'il a");
    EXPECT_EQ(file_exists(own_file), c.present) << "no empty file may be created";
  }
}

// Where the system says so (the page, whose files may be sets of gigabytes), a file given of
// neither an image's length nor the translated image's is refused from its length, in the words of
// an image of another length, without a checksum that was never computed.
TEST_F(PatchActionTest, FileOfAnotherLengthIsRefusedUnreadWhereTheSystemSaysSo) {
  write_file("krv.smc", kImage);
  write_file("set.bin", std::string(3000, 'x'));
  const auto before = folder_snapshot();
  system().reads_other_lengths = false;
  patch("set.bin");
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(6),
            "La rom (set.bin) est introuvable ou ne correspond pas au patch à appliquer. Véri");
  EXPECT_EQ(screen.dump().find("CRC32"), std::string::npos) << "no checksum of bytes never read";
  EXPECT_EQ(folder_snapshot(), before);
}

// When every name tried for the work folder is taken (here: the random bytes are always the same,
// and a folder of the player's bears the name they give), the action says so in a line of its
// own, not as a folder that cannot be written, and touches nothing.
TEST_F(PatchActionTest, WorkFolderThatCannotBeNamedIsSaidSo) {
  write_file("krv.smc", kImage);
  fs::create_directory("zozez-travail-abababababab");
  const auto same_bytes = [](unsigned char* out, std::size_t count) {
    std::fill(out, out + count, 0xAB);
    return true;
  };
  installer_ =
      std::make_unique<AssembledInstaller>(common::ImageKnowledge{}, DISTRIBUTION_FILE,
                                           std::make_unique<PosixPlayerFolder>(".", same_bytes));
  expect_refused_untouched(
      "Aucun nom de dossier de travail n'est libre : zozez.smc n'a pas été créé.");
}

// While another installer holds the folder's lock, the action refuses and touches nothing; once
// the lock is free again, the action goes through.
TEST_F(PatchActionTest, FolderLockedByAnotherInstallerIsRefused) {
  write_file("krv.smc", kImage);
  {
    const std::unique_ptr<FolderLock> other_installer = open_current_folder()->lock();
    ASSERT_NE(other_installer, nullptr);
    expect_refused_untouched(
        "Une autre installation est en cours dans ce dossier. Attendez qu'elle se termine, puis "
        "recommencez.");
  }
  output.text.clear();
  patch();
  EXPECT_FALSE(bell_rang());
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
}

// Two installers in one folder, one on krv.smc and one given another copy: while the first is in
// the middle of its tool's run, the second says that another installation is at work and
// touches nothing; the first's result is the translated image.
TEST_F(PatchActionTest, TwoInstallersInOneFolderNeverMix) {
  TempDir tools;
  const std::string started = tools.file("started");
  const StandInInterpreter interpreter("touch '" + started + "'; sleep 1\n" + kToolInterpreter);
  write_file("krv.smc", kImage);
  write_file("copie.smc", kImage);
  const pid_t first = fork();
  if (first == 0) {
    ScreenModel child_screen;
    ScriptedKeys child_keys;
    StringSink child_output;
    InstallerPlatform child_platform{child_screen, child_keys, child_output};
    run_patch_action(child_platform, texts, system());
    _exit(child_screen.dump().find("succès") != std::string::npos ? 0 : 1);
  }
  while (!file_exists(started)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::unsetenv("COMSPEC");
  patch("copie.smc");
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(6),
            "Une autre installation est en cours dans ce dossier. Attendez qu'elle se termine");
  int status = -1;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first said success";
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(work_folders_left().empty());
}

// The lock is held through the tool's run, which happens in the work folder: an interpreter
// named by COMSPEC asks flock(1) about the player's folder before it carries the line out.
TEST_F(PatchActionTest, LockIsHeldWhileTheToolRunsInTheWorkFolder) {
  TempDir tools;
  const std::string log = tools.file("log");
  const StandInInterpreter interpreter(
      "if flock --nonblock .. true; then state=free; else state=locked; fi\n"
      "echo \"$state|$2|$(ls | LC_ALL=C sort | tr '\\n' ' ')\" >> '" +
      log + "'\n" + kToolInterpreter);
  write_file("krv.smc", kImage);
  patch();
  EXPECT_EQ(read_file(log),
            "locked|vtips.exe a zozez.ips zozez.tmp|vtips.exe zozez-travail.txt zozez.ips "
            "zozez.tmp \n");
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_NE(open_current_folder()->lock(), nullptr) << "released at the end";
}

// What a run killed outright left is removed by the next: a work folder known by its mark, with
// the files a run makes in it. A folder of that name without the mark, and a player's file in a
// marked one, stay.
TEST_F(PatchActionTest, WorkLeftByAKilledRunIsRemovedByTheNext) {
  const std::string mark =
      "Dossier de travail de l'installation de la traduction de Korvath (zozez.exe).\n"
      "Il est supprimé à la fin de l'installation, ou par la suivante.\n";
  fs::create_directory("zozez-travail-0a1b2c");
  for (const char* name : {"zozez.tmp", "zozez.ips", "vtips.exe"}) {
    write_file(std::string("zozez-travail-0a1b2c/") + name, "half");
  }
  write_file("zozez-travail-0a1b2c/zozez-travail.txt", mark);
  fs::create_directory("zozez-travail-unmarked");
  write_file("zozez-travail-unmarked/zozez.tmp", "mine");
  fs::create_directory("zozez-travail-with-mine");
  write_file("zozez-travail-with-mine/zozez-travail.txt", mark);
  write_file("zozez-travail-with-mine/notes.txt", "mine");
  write_file("krv.smc", kImage);
  patch();
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_FALSE(fs::exists("zozez-travail-0a1b2c"));
  EXPECT_EQ(read_file("zozez-travail-unmarked/zozez.tmp"), "mine");
  EXPECT_EQ(read_file("zozez-travail-with-mine/notes.txt"), "mine");
}

// Keys typed while the action runs, or queued before it started, are dropped when it ends: Down
// and Enter do not open "Légalité", a second Enter does not run the action again.
TEST_F(PatchActionTest, KeysTypedDuringTheActionAreDropped) {
  write_file("krv.smc", kImage);
  keys.add("\r");
  keys.add("\x1b[B");
  keys.add("\r");
  keys.add("\r");
  EXPECT_THROW(run_front_end(platform, system()), NoMoreKeys);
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
  vtips.exe) echo "zozez.tmp: erreur" >&2; printf 'half' > "$4"; exit 1 ;;
esac
)");
  write_file("krv.smc", kImage);
  write_file("zozez.smc", "earlier result");
  patch();
  EXPECT_TRUE(bell_rang());
  EXPECT_NE(
      screen.dump().find("zozez.tmp: erreur\nLe patch n'a pas pu être appliqué : zozez.smc n'a "
                         "pas été créé."),
      std::string::npos)
      << screen.dump();
  EXPECT_EQ(read_file("zozez.smc"), "earlier result");
  EXPECT_TRUE(work_folders_left().empty());
}

}  // namespace
}  // namespace front_end
