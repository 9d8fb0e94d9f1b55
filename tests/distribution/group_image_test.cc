// The image that a group gives a release: each reason to refuse an image, in one line.
#include "distribution/group_image.h"

#include <gtest/gtest.h>

#include "common/image/image_form.h"
#include "common/ips/patch_writer.h"

namespace {

using common::kHeaderedImageLength;

TEST(GroupImage, RefusesAnImageThatThePatchIsNotFor) {
  // An image of the accepted headered length, which the fourth case's line gives as 2097664 bytes.
  const std::string image(kHeaderedImageLength, '\x22');
  // Changes a byte of the image, and makes it 16 bytes longer.
  ips::PatchWriter translation;
  translation.regular(0x1000, "T");
  // The run starts at the image's length, right after its last byte, so applying the patch appends
  // 16 bytes of 0xFF.
  translation.run(static_cast<std::uint32_t>(kHeaderedImageLength), 16, 0xFF);
  const std::string patch = std::move(translation).finish();
  // The patch's own result; given the same patch again, nothing would change, which is the
  // already-translated case.
  std::string translated = image;
  translated[0x1000] = 'T';
  translated.append(16, '\xFF');
  // Its truncation length reaches past both its records and the image.
  ips::PatchWriter lengthening;
  lengthening.regular(0x10, "x");
  // The truncation length is the image's length plus 100, 2097664 + 100 = 2097764, as the third
  // case's line says.
  const std::string lengthening_patch =
      std::move(lengthening).finish(static_cast<std::uint32_t>(kHeaderedImageLength + 100));
  // Cuts the image to its header, or less.
  ips::PatchWriter to_header;
  to_header.regular(0, "@");
  // A truncation to 512 keeps only the copier header; the next patch's 100 keeps less than it.
  const std::string cut_to_header = std::move(to_header).finish(512);
  ips::PatchWriter shorter;
  shorter.regular(0, "@");
  const std::string cut_shorter = std::move(shorter).finish(100);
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
      {"a patch that leaves the header alone", image, cut_to_header,
       "k.smc: le patch la coupe à 512 octets, sans données de cartouche après son en-tête de "
       "copieur de 512 octets : il ne peut pas en faire une image traduite"},
      {"a patch that leaves less than the header", image, cut_shorter,
       "k.smc: le patch la coupe à 100 octets, sans données de cartouche après son en-tête de "
       "copieur de 512 octets : il ne peut pas en faire une image traduite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every refusal starts with the file name and a colon; an empty line means the image is
    // accepted. The cut-short patch keeps 9 bytes: "PATCH" and four bytes of a record's five-byte
    // head.
    EXPECT_EQ(distribution::describe_group_image_fault("k.smc", c.image, c.patch), c.line);
  }
}

}  // namespace
