// Reading an assembled file back before it is shipped: any difference from the checked
// tool, patch and image, or a record that does not lay the pieces out, is named.
#include "distribution/readback_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/ips/memory_apply.h"
#include "distribution/assembly.h"
#include "distribution/image_knowledge.h"

namespace {

using distribution::LayoutRecord;

// Built from the array's size, so every byte of the marker is kept.
const std::string kMarker(distribution::kLayoutMarker, sizeof distribution::kLayoutMarker);
// A front end whose record is followed by room for a second marker.
const std::string kFrontEnd = "front" + kMarker +
                              std::string(sizeof(LayoutRecord) - kMarker.size(), '\0') +
                              std::string(kMarker.size(), '.');
const std::string kTool = "MZ tool";
// One record: 0x40 at offset 1.
const std::string kPatch(
    "PATCH\x00\x00\x01\x00\x01\x40"
    "EOF",
    14);

// Adds `delta` to the record's number `index` in an assembled file.
void add_to_value(std::string& file, int index, double delta) {
  // 5 skips "front", then the marker; the record's numbers are 8-byte doubles right behind it, so
  // index 2 lies 16 bytes past the marker.
  char* at = file.data() + 5 + kMarker.size() + 8 * index;
  double value;
  // Copying through memcpy reads and writes the double at any alignment.
  std::memcpy(&value, at, sizeof value);
  value += delta;
  std::memcpy(at, &value, sizeof value);
}

TEST(ReadbackCheck, NamesWhatDiffersFromTheCheckedPieces) {
  const struct {
    const char* name;
    std::function<void(std::string&)> change;
    const char* says;  // empty: the file passes
    // Cases that give no patch use kPatch.
    std::string patch = kPatch;
  } cases[] = {
      {"as assembled", [](std::string&) {}, ""},
      // Only the front end's piece is a program; a patch may hold any bytes.
      {"the marker inside the patch piece", [](std::string&) {}, "", "PATCH" + kMarker + "EOF"},
      {"another patch byte", [](std::string& f) { f[f.size() - 5] = 0x41; },
       "le patch qu'il porte n'est pas le patch vérifié"},
      {"another tool byte", [](std::string& f) { f[kFrontEnd.size() + 1] = 'X'; },
       "l'outil vtips qu'il porte n'est pas celui"},
      {"a byte after the patch", [](std::string& f) { f += '\n'; },
       "l'enregistrement de disposition ne correspond pas au fichier"},
      {"a patch length one short",
       [](std::string& f) { add_to_value(f, distribution::kPatchLength, -1); },
       "l'enregistrement de disposition ne correspond pas au fichier"},
      {"a tool base inside the record",
       [](std::string& f) {
         // The tool is moved back and lengthened by the same amount, so its end and the patch's
         // base still agree, but its base becomes 6, inside the record that starts at 5.
         const double back = static_cast<double>(kFrontEnd.size()) - 6;
         add_to_value(f, distribution::kToolBase, -back);
         add_to_value(f, distribution::kToolLength, back);
       },
       "l'enregistrement de disposition ne correspond pas au fichier"},
      {"a fractional length",
       [](std::string& f) { add_to_value(f, distribution::kToolLength, 0.5); },
       "l'enregistrement de disposition ne correspond pas au fichier"},
      {"a second marker in the front end",
       [](std::string& f) {
         // The marker overwrites the dots at the front end's end, giving that piece two markers.
         f.replace(kFrontEnd.size() - kMarker.size(), kMarker.size(), kMarker);
       },
       "plusieurs enregistrements de disposition"},
      {"no record", [](std::string& f) { f[5] = 'z'; }, "aucun enregistrement de disposition"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty result would mean assembly refused the front end, and every change below would be
    // tested on nothing.
    std::string file = distribution::assemble(kFrontEnd, kTool, c.patch);
    ASSERT_FALSE(file.empty());
    c.change(file);
    const std::string fault =
        distribution::check_readback("zozez.exe", file, {kTool, c.patch, {}, {}, {}});
    if (*c.says == '\0') {
      EXPECT_EQ(fault, "");
    } else {
      // rfind with position 0 matches only at the start, so this asks whether the fault begins
      // with the file name.
      EXPECT_EQ(fault.rfind("zozez.exe: ", 0), 0u) << fault;
      EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
    }
  }
}

TEST(ReadbackCheck, NamesAReleaseLineThatIsNotTheOneMade) {
  const std::string line = "ZOZEZ-LINE piece";
  const struct {
    const char* name;
    std::string carried, expected;
    const char* says;  // empty: the file passes
  } cases[] = {
      {"the line made", line, line, ""},
      {"no line, none made", "", "", ""},
      {"another line", line, "ZOZEZ-LINE other", "ce qu'il porte des options"},
      {"a line, none made", line, "", "ce qu'il porte des options"},
      {"no line, one made", "", line, "ce qu'il porte des options"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The line is carried by assembly after the patch; a file passes only when the carried line
    // equals the expected one, two empty lines included.
    const std::string file = distribution::assemble(kFrontEnd, kTool, kPatch, {}, c.carried);
    const std::string fault =
        distribution::check_readback("zozez.exe", file, {kTool, kPatch, {}, {}, c.expected});
    EXPECT_EQ(fault.empty(), *c.says == '\0') << fault;
    // find of an empty text returns 0, so this also holds for the cases that pass.
    EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
  }
  // The line lies right behind the patch, up to the file's end.
  std::string file = distribution::assemble(kFrontEnd, kTool, kPatch, {}, line);
  // Dropping the line's last byte leaves the file shorter than the record lays out.
  file.pop_back();
  EXPECT_NE(distribution::check_readback("zozez.exe", file, {kTool, kPatch, {}, {}, line})
                .find("l'enregistrement de disposition ne correspond pas au fichier"),
            std::string::npos);
}

TEST(ReadbackCheck, NamesAnImageThatIsNotTheCheckedOne) {
  // A copier header and 100 cartridge bytes, and its translation; each other_ version differs only
  // in its last byte.
  std::string image(common::kCopierHeaderLength + 100, '\x11');
  const std::string translated = *ips::apply_in_memory(image, kPatch);
  std::string other_image = image;
  other_image.back() = '\x12';
  std::string other_translated = translated;
  other_translated.back() = '\x12';
  // The record that the assembled file will carry, made from the image and the patch.
  const common::ImageKnowledge knows = distribution::know_image(image, kPatch);
  const struct {
    const char* name;
    common::ImageKnowledge record;
    std::optional<std::string_view> image, translated;
    const char* says;  // empty: the file passes
  } cases[] = {
      {"the checked image", knows, image, translated, ""},
      {"no image, none known", {}, {}, {}, ""},
      {"another cartridge", knows, other_image, translated,
       "l'image qu'il attend n'est pas l'image vérifiée"},
      {"another translation", knows, image, other_translated,
       "l'image qu'il attend n'est pas l'image vérifiée"},
      {"an image known, none checked",
       knows,
       {},
       {},
       "il attend une image alors qu'aucune n'a été donnée"},
      {"an image checked, none known", {}, image, translated, "il ne connaît pas l'image vérifiée"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's record is written into the file as its image knowledge; an empty one knows no
    // image.
    const std::string file = distribution::assemble(kFrontEnd, kTool, kPatch, c.record);
    const std::string fault =
        distribution::check_readback("zozez.exe", file, {kTool, kPatch, c.image, c.translated, {}});
    // An empty text means the file must pass; otherwise the fault must be exactly the prefix and
    // that text.
    if (*c.says == '\0') {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault, std::string("zozez.exe: ") + c.says);
    }
  }
}

}  // namespace
