// The add-ons and the earlier versions' patches checked before anything is built: each refusal
// names the files concerned and the first offset at fault; patches that fit pass.
#include "distribution/release/line_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image/image_form.h"
#include "common/ips/ips_format.h"

namespace {

// A whole patch of regular records, each {offset, data}.
std::string patch_of(const std::vector<std::pair<std::uint32_t, std::string>>& records) {
  // The patch opens with ips::kHeader. Each record is its offset in big-endian over kOffsetWidth
  // bytes, then its length over kSizeWidth bytes, then its data, and "EOF" closes the patch.
  std::string patch(ips::kHeader);
  for (const auto& [offset, data] : records) {
    ips::append_big_endian(patch, offset, ips::kOffsetWidth);
    ips::append_big_endian(patch, static_cast<std::uint32_t>(data.size()), ips::kSizeWidth);
    patch += data;
  }
  return patch + "EOF";
}

// An image of all 'T' bytes, a copier header longer than 4096. That is why writing "TT" at 600
// changes nothing.
const std::string kTranslated(common::kCopierHeaderLength + 4096, 'T');

// describe_add_on_fault gives "" when the add-ons can be offered together, or else one message
// naming the file and its label. Offsets appear in hex: 600 is 0x258, 601 is 0x259 and 603 is
// 0x25B. Patches that meet end to end, over 600–601 and 602–603, pass. "abcd" at 600 and "ef" at
// 603 share byte 603. Sharing byte 601 is refused even though both write 'b'.
TEST(AddOnChecks, EachRefusalNamesTheAddOnsAndTheFirstOffset) {
  const release::NamedFile titles{"Titres d'origine", "titres.ips"};
  const release::NamedFile font{"Police", "police.ips"};
  const struct {
    const char* name;
    std::vector<std::string> patches;
    std::string says;  // empty: offered
  } cases[] = {
      {"apart", {patch_of({{600, "ab"}}), patch_of({{700, "cd"}})}, ""},
      {"end to end", {patch_of({{600, "ab"}}), patch_of({{602, "cd"}})}, ""},
      {"cut short",
       {patch_of({{600, "ab"}}), std::string("PATCH\x00\x02\x58", 8)},
       "police.ips (option « Police »): le patch s'arrête au milieu d'un enregistrement (offset "
       "0x5) : l'option ne s'applique pas à l'image traduite"},
      {"the same bytes again",
       {patch_of({{600, "TT"}}), patch_of({{700, "cd"}})},
       "titres.ips (option « Titres d'origine »): l'option ne change rien à l'image traduite (il "
       "récrit les octets qui s'y trouvent déjà, à partir de l'offset 0x258)"},
      {"no record",
       {patch_of({{600, "ab"}}), patch_of({})},
       "police.ips (option « Police »): l'option ne change rien à l'image traduite (il n'a aucun "
       "enregistrement)"},
      {"overlapping",
       {patch_of({{600, "abcd"}, {900, "x"}}), patch_of({{500, "x"}, {603, "ef"}})},
       "titres.ips (option « Titres d'origine ») et police.ips (option « Police »): les deux "
       "options écrivent les mêmes octets, à partir de l'offset 0x25B ; une option ne doit toucher "
       "aucun octet d'une autre"},
      {"one byte shared, even with the same value",
       {patch_of({{600, "ab"}}), patch_of({{601, "b"}, {800, "z"}})},
       "titres.ips (option « Titres d'origine ») et police.ips (option « Police »): les deux "
       "options écrivent les mêmes octets, à partir de l'offset 0x259"},
  };
  // Only the start of a refusal is compared, so its tail may say more.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault =
        release::describe_add_on_fault({titles, font}, c.patches, kTranslated);
    if (c.says.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_TRUE(fault.starts_with(c.says)) << fault;
    }
  }
}

// The group's image is all 'J', and this version's translated image differs only by an 'F' at 600.
// Each earlier patch must change the group's image and must not give the translated one. Two
// earlier patches must not give the same image. A bare "PATCH" lacks its "EOF". The bytes after
// "EOF" in the last case cut the image to the 256 bytes the message reports.
TEST(EarlierChecks, AnEarlierPatchMustMakeAnotherTranslation) {
  const std::string image(common::kCopierHeaderLength + 4096, 'J');
  const std::string translated = [&] {
    std::string t = image;
    t[600] = 'F';
    return t;
  }();
  const release::NamedFile first{"1.0", "v1.ips"};
  const release::NamedFile second{"1.1", "v11.ips"};
  const struct {
    const char* name;
    std::vector<std::string> patches;
    std::string says;  // empty: taken
  } cases[] = {
      {"two earlier translations", {patch_of({{600, "E"}}), patch_of({{601, "E"}})}, ""},
      {"cut short",
       {patch_of({{600, "E"}}), "PATCH"},
       "v11.ips (version 1.1): le patch s'arrête avant sa marque de fin \"EOF\""},
      {"changes nothing",
       {patch_of({{600, "J"}}), patch_of({{601, "E"}})},
       "v1.ips (version 1.0): le patch ne change rien à l'image du groupe"},
      {"this version's translation",
       {patch_of({{600, "F"}}), patch_of({{601, "E"}})},
       "v1.ips (version 1.0): le patch donne l'image traduite de cette version-ci"},
      {"the same image twice",
       {patch_of({{600, "E"}}), patch_of({{600, "E"}})},
       "v1.ips (version 1.0) et v11.ips (version 1.1): les deux patchs donnent la même image"},
      {"cut to its header",
       {"PATCH" + std::string("EOF\x00\x01\x00", 6), patch_of({{601, "E"}})},
       "v1.ips (version 1.0): le patch coupe l'image du groupe à 256 octets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault =
        release::describe_earlier_fault({first, second}, c.patches, image, translated);
    if (c.says.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_TRUE(fault.starts_with(c.says)) << fault;
    }
  }
}

}  // namespace
