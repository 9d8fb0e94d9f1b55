// The patch action of a distribution that knows the image the patch fits: any dump of it is
// found and checked by its content, and only the translated image takes the result's name.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/checksums/crc32.h"
#include "distribution/image_knowledge.h"
#include "front_end/installer/patch_action.h"
#include "tests/front_end/counting_file.h"
#include "tests/front_end/patch_action_fixture.h"
#include "tests/front_end/stand_in_interpreter.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::write_file;
namespace fs = std::filesystem;

// The player's folder as the system gives it, for a test to change a part of.
class ForwardingFolder : public PlayerFolder {
 public:
  explicit ForwardingFolder(PlayerFolder& real) : real_(real) {}
  std::vector<FolderEntry> regular_files() override { return real_.regular_files(); }
  NameKind kind_of(std::string_view name) override { return real_.kind_of(name); }
  std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) override {
    return real_.open_for_reading(name);
  }
  bool same_file(std::string_view a, std::string_view b) override { return real_.same_file(a, b); }
  std::unique_ptr<FolderLock> lock() override { return real_.lock(); }
  void remove_abandoned_work(const WorkMark& mark, const std::vector<std::string>& names) override {
    real_.remove_abandoned_work(mark, names);
  }
  std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) override {
    return real_.make_work_folder(mark);
  }

 private:
  PlayerFolder& real_;
};

// The distribution knows the image: any dump of it is found and checked by its content.
class KnownImageTest : public PatchActionFixture {
 protected:
  void SetUp() override { lay_out(distribution::know_image(kImage, kPatch)); }

  // The image without its copier header, as most dumps are.
  const std::string cartridge = kImage.substr(512);
  // The same image with one byte of the cartridge data changed: a bad dump.
  static std::string spoilt(std::string image) {
    image[image.size() / 2] = static_cast<char>(image[image.size() / 2] ^ 0x55);
    return image;
  }
};

// Headered or not, under any name, given or found in the folder: the image whose cartridge data
// matches is used, and zozez.smc is the translated image byte for byte.
TEST_F(KnownImageTest, FindsTheImageByItsContent) {
  const struct {
    const char* name;
    std::map<std::string, std::string> files;
    std::string given;  // the image named when the program started
    std::string used;   // the image that the action names on screen; "" for krv.smc
  } cases[] = {
      {"krv.smc with its header", {{"krv.smc", kImage}}, "", ""},
      {"krv.smc without a header", {{"krv.smc", cartridge}}, "", ""},
      {"krv.smc with another copier's header",
       {{"krv.smc", std::string(512, '\xAA') + cartridge}},
       "",
       ""},
      {"a headerless dump under a name of its own",
       {{"Korvath (Japan).sfc", cartridge}},
       "",
       "Korvath (Japan).sfc"},
      {"a wrong krv.smc, a wrong dump and the right one",
       {{"krv.smc", spoilt(kImage)},
        {"a.sfc", spoilt(cartridge)},
        {"b.smc", cartridge},
        {"c.smc", kImage}},
       "",
       "b.smc"},
      {"the right dump after an archive that cannot be read",
       {{"a.zip", test_support::read_file(IMAGE_ZIPS "/truncated.zip")}, {"b.sfc", cartridge}},
       "",
       "b.sfc"},
      {"the right dump after a translated image",
       {{"Korvath.sfc", cartridge}, {"Korvath (traduit).smc", kTranslated}},
       "",
       "Korvath.sfc"},
      {"names that code page 437 cannot spell",
       {{"コルヴァス ★.sfc", cartridge}, {"Korvath – Épopée.sfc", spoilt(cartridge)}},
       "",
       "????? ?.sfc"},
      {"a given name that code page 437 cannot spell",
       {{"krv.smc", kImage}, {"Korvath – Épopée.sfc", cartridge}},
       "Korvath – Épopée.sfc",
       "Korvath ? Épopée.sfc"},
      {"the image given, beside a wrong krv.smc",
       {{"krv.smc", spoilt(kImage)}, {"mon dump é.sfc", cartridge}},
       "mon dump é.sfc",
       "mon dump é.sfc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    for (const auto& [name, content] : c.files) write_file(name, content);
    write_file("zozez.smc", "earlier result");
    output.text.clear();
    patch(c.given);
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
    int row_of_tool = 6;
    if (!c.used.empty()) {
      EXPECT_EQ(row(row_of_tool++), "Rom utilisée : " + c.used);
    }
    EXPECT_EQ(row(row_of_tool), "Application de zozez.ips...");
    for (const auto& [name, content] : c.files) EXPECT_TRUE(read_file(name) == content) << name;
    EXPECT_EQ(file_exists("krv.smc"), c.files.count("krv.smc") == 1) << "no krv.smc made";
    EXPECT_TRUE(work_folders_left().empty());
  }
}

// A dump that is not the image, of either length, is refused with its CRC-32 beside the one
// expected, naming the file tried; nothing is made, and an earlier zozez.smc stays.
TEST_F(KnownImageTest, WrongDumpIsRefusedWithItsChecksum) {
  const auto crc_of = [](const std::string& bytes) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(common::crc32_of(bytes)));
    return std::string(hex);
  };
  const std::string expected_crc = crc_of(cartridge);
  const struct {
    const char* name;
    std::string file;
    std::string given;
    std::string image;
    std::string found_crc;
  } cases[] = {
      {"a wrong dump with a header", "krv.smc", "", spoilt(kImage),
       crc_of(spoilt(kImage).substr(512))},
      {"a wrong dump without a header", "krv.smc", "", spoilt(cartridge),
       crc_of(spoilt(cartridge))},
      {"an image of another length", "krv.smc", "", kImage + "x", crc_of(kImage + "x")},
      {"a wrong dump given", "Korvath (Japan).sfc", "Korvath (Japan).sfc", spoilt(cartridge),
       crc_of(spoilt(cartridge))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file(c.file, c.image);
    write_file("zozez.smc", "earlier result");
    const auto before = folder_snapshot();
    output.text.clear();
    patch(c.given);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 9 + c.file.size()), "La rom (" + c.file + ")");
    const std::string dump = screen.dump();
    EXPECT_NE(dump.find("\nCRC32 de la rom : " + c.found_crc +
                        " ; CRC32 attendu : " + expected_crc + ".\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(folder_snapshot(), before);
  }
}

// Where files of other lengths stay unread (the page), such a file given is refused from its length
// alone, in the words of a wrong image and without a CRC-32: not a byte of it is read. The
// translated image, of a length of its own, is still read and said translated.
TEST_F(KnownImageTest, AFileOfAnotherLengthRefusedUnread) {
  // The player's folder as the system gives it, counting the bytes read from its files.
  class CountingFolder : public ForwardingFolder {
   public:
    using ForwardingFolder::ForwardingFolder;
    std::int64_t bytes_read = 0;
    std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) override {
      std::unique_ptr<RandomAccessFile> file = ForwardingFolder::open_for_reading(name);
      return file ? std::make_unique<CountingFile>(std::move(file), bytes_read) : nullptr;
    }
  };
  CountingFolder folder(system().folder);
  InstallerSystem unread{
      folder, system().pieces, system().tool, system().inflater, system().given_image, false};
  write_file("set.bin", kImage + "more");
  installer_->given = {"set.bin", "set.bin", false};
  run_patch_action(platform, texts, unread);
  platform.present();
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(6).substr(0, 62), "La rom (set.bin) est introuvable ou ne correspond pas au patch");
  EXPECT_EQ(screen.dump().find("CRC32"), std::string::npos) << screen.dump();
  EXPECT_EQ(folder.bytes_read, 0);
  write_file("zozez.smc", kTranslated);
  installer_->given = {"zozez.smc", "zozez.smc", false};
  run_patch_action(platform, texts, unread);
  platform.present();
  EXPECT_EQ(row(6), "La rom zozez.smc est déjà traduite : rien n'a été modifié.");
  EXPECT_EQ(folder.bytes_read, static_cast<std::int64_t>(kTranslated.size()));
}

// Zipped images are found, given or met in the folder's search, read through inflate and never
// extracted under their own names; an archive that cannot give the image is said so in one line,
// and nothing is made.
TEST_F(KnownImageTest, ZippedImages) {
  const struct {
    const char* archive;
    bool given;
    std::string line;  // row 6: the image used, or the refusal
    bool made;
  } cases[] = {
      {"stored.zip", false, "Rom utilisée : stored.zip:Korvath (Japan).sfc", true},
      {"deflated.zip", true, "Rom utilisée : deflated.zip:Korvath (Japan).smc", true},
      {"several.zip", false, "Rom utilisée : several.zip:b bon dump.sfc", true},
      {"encrypted.zip", true,
       "Impossible de lire encrypted.zip:Korvath.sfc : l'archive est protégée par un mot de",
       false},
      {"bzip2.zip", false,
       "Impossible de lire bzip2.zip:Korvath.sfc : l'archive utilise une compression que le",
       false},
      {"zip64.zip", true,
       "Impossible de lire zip64.zip:Korvath.sfc : l'archive est au format ZIP64. Décompres",
       false},
      {"damaged.zip", false,
       "Impossible de lire damaged.zip:Korvath.sfc : l'archive est endommagée. Téléchargez-l",
       false},
      {"readme-only.zip", true,
       "L'archive readme-only.zip ne contient aucune rom de la bonne taille : rien n'a été m",
       false},
      // Archives that cannot be read at all, met in the folder or given, are named alike.
      {"truncated.zip", false,
       "Impossible de lire truncated.zip : l'archive est endommagée. Téléchargez-la de nouve",
       false},
      {"truncated.zip", true,
       "Impossible de lire truncated.zip : l'archive est endommagée. Téléchargez-la de nouve",
       false},
      {"zip64-archive.zip", false,
       "Impossible de lire zip64-archive.zip : l'archive est au format ZIP64. Décompressez-l",
       false},
      {"zip64-archive.zip", true,
       "Impossible de lire zip64-archive.zip : l'archive est au format ZIP64. Décompressez-l",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + (c.given ? ", given" : ", in the folder"));
    empty_current_folder();
    write_file(c.archive, read_file(std::string(IMAGE_ZIPS "/") + c.archive));
    const auto before = folder_snapshot();
    output.text.clear();
    patch(c.given ? c.archive : "");
    EXPECT_EQ(bell_rang(), !c.made) << screen.dump();
    const std::string shown = row(6);
    const std::size_t common = std::min(shown.size(), c.line.size());
    EXPECT_EQ(shown.substr(0, common), c.line.substr(0, common));
    auto after = folder_snapshot();
    EXPECT_EQ(after.erase("zozez.smc"), c.made ? 1u : 0u);
    if (c.made) {
      EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
    }
    EXPECT_EQ(after, before);
  }
}

// An image that is already the translated one is said so, without the bell; nothing is touched.
TEST_F(KnownImageTest, TranslatedImageIsSaidSo) {
  write_file("krv.smc", kTranslated);
  const auto before = folder_snapshot();
  patch();
  EXPECT_FALSE(bell_rang());
  EXPECT_EQ(row(6), "La rom krv.smc est déjà traduite : rien n'a été modifié.");
  EXPECT_EQ(folder_snapshot(), before);
}

// A result that is not the translated image never takes the name zozez.smc, whatever the tool
// said: the tool's success line never reaches the screen, the bell and the installer's line stand
// in its place, and the earlier zozez.smc stays as it was.
TEST_F(KnownImageTest, ResultThatDoesNotMatchIsNotNamed) {
  // The tool "succeeds" without changing a byte.
  const StandInInterpreter interpreter(R"(set -- $2
case $1 in
  vtips.exe) printf 'Application de zozez.ips...\n\nPatch appliqué avec succès !\n' >&2 ;;
esac
)");
  write_file("krv.smc", kImage);
  write_file("zozez.smc", "earlier result");
  patch();
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(6), "Application de zozez.ips...");
  EXPECT_EQ(row(7), "");
  EXPECT_EQ(row(8), "Le résultat n'est pas la rom traduite attendue : zozez.smc n'a pas été créé.");
  EXPECT_EQ(screen.dump().find("succès"), std::string::npos) << screen.dump();
  EXPECT_EQ(read_file("zozez.smc"), "earlier result");
  EXPECT_TRUE(work_folders_left().empty());
}

// An image that goes or changes between the search and the copy is refused: the bytes copied are
// the bytes checked, and nothing is made or re-created.
TEST_F(KnownImageTest, ImageThatVanishesOrChangesMidRunIsRefused) {
  // The player's folder as the system gives it, but the image changes between the search and
  // the copy.
  class ChangingFolder : public ForwardingFolder {
   public:
    ChangingFolder(PlayerFolder& real, std::function<void()> change)
        : ForwardingFolder(real), change_(std::move(change)) {}
    // The search is over when the work begins: the image changes then, before it is copied.
    std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) override {
      change_();
      return ForwardingFolder::make_work_folder(mark);
    }

   private:
    std::function<void()> change_;
  };
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"deleted", [] { std::filesystem::remove("krv.smc"); }},
      {"cut short", [] { write_file("krv.smc", kImage.substr(0, 1000)); }},
      {"another dump of the same length", [this] { write_file("krv.smc", spoilt(kImage)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    write_file("krv.smc", kImage);
    ChangingFolder folder(system().folder, c.change);
    InstallerSystem changing{folder, system().pieces, system().tool, system().inflater,
                             system().given_image};
    output.text.clear();
    run_patch_action(platform, texts, changing);
    platform.present();  // as the menu's wait for the next key does
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6),
              "La rom krv.smc a disparu ou changé pendant l'installation : rien n'a été modifié");
    EXPECT_FALSE(file_exists("zozez.smc"));
    EXPECT_TRUE(work_folders_left().empty());
  }
}

}  // namespace
}  // namespace front_end
