// The image that a group gives a release: the copier header put in front of the cartridge
// data alone, and each reason to refuse an image, in one line.
#include "distribution/group_image.h"

#include <gtest/gtest.h>

#include "common/ips/patch_writer.h"
#include "distribution/layout_record.h"

namespace {

using distribution::kCopierHeaderLength;
using distribution::kHeaderedImageLength;
using distribution::kHeaderlessImageLength;

TEST(GroupImage, TheCartridgeDataAloneGetsTheHeaderThatCopiersWrite) {
  const std::string cartridge(kHeaderlessImageLength, '\x5A');
  const std::string headered = distribution::headered_form(cartridge);
  ASSERT_EQ(headered.size(), kHeaderedImageLength);
  // 2 MiB is 256 blocks of 8 KiB: 00 01, least significant byte first, then zeros.
  EXPECT_EQ(headered.substr(0, kCopierHeaderLength),
            std::string("\x00\x01", 2) + std::string(kCopierHeaderLength - 2, '\0'));
  EXPECT_TRUE(headered.substr(kCopierHeaderLength) == cartridge);
  const std::string already = std::string(kCopierHeaderLength, '\x11') + cartridge;
  EXPECT_TRUE(distribution::headered_form(already) == already) << "a header is kept as it is";
  EXPECT_EQ(distribution::headered_form("short"), "short");
}

TEST(GroupImage, RefusesAnImageThatThePatchIsNotFor) {
  const std::string image(kHeaderedImageLength, '\x22');
  // Changes a byte of the image, and makes it 16 bytes longer.
  ips::PatchWriter translation;
  translation.regular(0x1000, "T");
  translation.run(static_cast<std::uint32_t>(kHeaderedImageLength), 16, 0xFF);
  const std::string patch = std::move(translation).finish();
  std::string translated = image;
  translated[0x1000] = 'T';
  translated.append(16, '\xFF');
  // Its truncation length reaches past both its records and the image.
  ips::PatchWriter lengthening;
  lengthening.regular(0x10, "x");
  const std::string lengthening_patch =
      std::move(lengthening).finish(static_cast<std::uint32_t>(kHeaderedImageLength + 100));
  const struct {
    const char* name;
    std::string image, patch, line;
  } cases[] = {
      {"the image the patch is for", image, patch, ""},
      {"the image already translated", translated, patch,
       "k.smc: le patch ne change rien à cette image : elle est déjà traduite ; il faut l'image "
       "d'origine"},
      {"an image that the patch lengthens with bytes that no record writes", image,
       lengthening_patch,
       "k.smc: le patch l'allonge à 2097764 octets, au-delà de ce qu'écrivent ses enregistrements "
       "(17 octets) : ce n'est pas l'image pour laquelle il a été fait"},
      {"an image of another length", image.substr(1), patch,
       "k.smc: l'image fait 2097663 octets ; le programme d'installation n'accepte que 2097664 "
       "octets (avec l'en-tête de copieur de 512 octets) ou 2097152 octets (sans en-tête)"},
      {"a patch cut short", image, patch.substr(0, 9), "k.smc: le patch n'est pas complet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(distribution::describe_group_image_fault("k.smc", c.image, c.patch), c.line);
  }
}

}  // namespace
