// The patch action of a distribution that knows the image the patch fits: any dump of it is
// found and checked by its content, and only the translated image takes the result's name.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/checksums/crc32.h"
#include "distribution/image_knowledge.h"
#include "front_end/core/cp437.h"
#include "front_end/installer/patch_action.h"
#include "tests/front_end/patch_action_fixture.h"
#include "tests/front_end/stand_in_interpreter.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::write_file;
namespace fs = std::filesystem;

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
      {"the right dump after the copy left by a run cut short",
       {{"Korvath.sfc", cartridge}, {"zozez.tmp", kImage}},
       "",
       "Korvath.sfc"},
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
    run_patch_action(platform, texts, cp437_from_utf8(c.given));
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
    int row_of_tool = 6;
    if (!c.used.empty()) {
      EXPECT_EQ(row(row_of_tool++), "Rom utilisée : " + c.used);
    }
    EXPECT_EQ(row(row_of_tool), "Application de zozez.ips...");
    for (const auto& [name, content] : c.files) {
      if (name == "zozez.tmp") continue;  // the installer's own leftover, removed
      EXPECT_TRUE(read_file(name) == content) << name;
    }
    EXPECT_EQ(file_exists("krv.smc"), c.files.count("krv.smc") == 1) << "no krv.smc made";
    for (const char* name : {"zozez.tmp", "zozez.ips", "vtips.exe"}) {
      EXPECT_FALSE(file_exists(name)) << name;
    }
  }
}

// A dump that is not the image, of either length, is refused with its CRC-32 beside the one
// expected; nothing is made, and an earlier zozez.smc stays. Without any image, krv.smc is left
// empty as before.
TEST_F(KnownImageTest, WrongDumpIsRefusedWithItsChecksum) {
  const auto crc_of = [](const std::string& bytes) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(common::crc32_of(bytes)));
    return std::string(hex);
  };
  const std::string expected_crc = crc_of(cartridge);
  const struct {
    const char* name;
    bool present;
    std::string image;
    std::string found_crc;
  } cases[] = {
      {"a wrong dump with a header", true, spoilt(kImage), crc_of(spoilt(kImage).substr(512))},
      {"a wrong dump without a header", true, spoilt(cartridge), crc_of(spoilt(cartridge))},
      {"an image of another length", true, kImage + "x", crc_of(kImage + "x")},
      {"no image at all", false, "", "00000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    empty_current_folder();
    if (c.present) write_file("krv.smc", c.image);
    write_file("zozez.smc", "earlier result");
    const auto before = folder_snapshot();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 23), "La rom (krv.smc) est in");
    EXPECT_EQ(row(9),
              "CRC32 de la rom : " + c.found_crc + " ; CRC32 attendu : " + expected_crc + ".");
    auto after = folder_snapshot();
    if (!c.present) {
      EXPECT_EQ(read_file("krv.smc"), "") << "left empty, to say where the image goes";
      after.erase("krv.smc");
    }
    EXPECT_EQ(after, before);
  }
}

// An image that is already the translated one is said so, without the bell; nothing is touched.
TEST_F(KnownImageTest, TranslatedImageIsSaidSo) {
  write_file("krv.smc", kTranslated);
  const auto before = folder_snapshot();
  run_patch_action(platform, texts);
  EXPECT_FALSE(bell_rang());
  EXPECT_EQ(row(6), "La rom krv.smc est déjà traduite : rien n'a été modifié.");
  EXPECT_EQ(folder_snapshot(), before);
}

// A result that is not the translated image never takes the name zozez.smc, whatever the tool's
// status: the bell, one line under the tool's, and the earlier zozez.smc as it was.
TEST_F(KnownImageTest, ResultThatDoesNotMatchIsNotNamed) {
  // The tool "succeeds" without changing a byte.
  const StandInInterpreter interpreter(R"(set -- $2
case $1 in
  del) rm -f "$2" ;;
  vtips.exe) echo "Patch appliqué avec succès !" >&2 ;;
esac
)");
  write_file("krv.smc", kImage);
  write_file("zozez.smc", "earlier result");
  run_patch_action(platform, texts);
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(7), "Le résultat n'est pas la rom traduite attendue : zozez.smc n'a pas été créé.");
  EXPECT_EQ(read_file("zozez.smc"), "earlier result");
  for (const char* name : {"zozez.tmp", "zozez.ips", "vtips.exe"}) EXPECT_FALSE(file_exists(name));
}

}  // namespace
}  // namespace front_end
