// Reading back the pieces that the page carries in its data block: the checked patch and image,
// and nothing that passes for them when the block is missing, doubled, damaged or cut short.
#include "distribution/page_readback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/ips/memory_apply.h"
#include "distribution/assembly.h"
#include "distribution/image_knowledge.h"

namespace {

// One record: 0x40 at offset 1.
const std::string kPatch(
    "PATCH\x00\x00\x01\x00\x01\x40"
    "EOF",
    14);

// Standard base64 with '=' padding, written here so the test does not rely on the decoder's own
// encoding.
std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned group = 0;
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t j = 0; j < 3; ++j) {
      // A short last group is filled with zero bytes so that the digits that are kept still line
      // up.
      group = (group << 8) | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
    }
    for (std::size_t j = 0; j < 4; ++j) {
      // count bytes need count + 1 digits, and the rest of the four are '='; one byte gives two
      // digits and "==", two bytes give three digits and "=".
      text += j <= count ? kDigits[(group >> (18 - 6 * j)) & 63] : '=';
    }
  }
  return text;
}

// The page's pieces as the build makes them: a record alone, filled in, then the patch.
std::string pieces(const std::string& patch, const common::ImageKnowledge& image) {
  // A record with only its marker set stands as the whole front end, with an empty tool ahead of
  // the patch.
  distribution::LayoutRecord blank{};
  std::memcpy(blank.marker, distribution::kLayoutMarker, sizeof blank.marker);
  return distribution::assemble(std::string(reinterpret_cast<const char*>(&blank), sizeof blank),
                                "", patch, image);
}

std::string page_with(std::string_view block_text) {
  // The block sits after the opening text and before the closing script tag, with other scripts
  // around it that must not be read as pieces.
  return "<!DOCTYPE html><script>program</script>" + std::string(distribution::kPagePiecesOpening) +
         std::string(block_text) + "</script><script>page</script>";
}

TEST(PageReadback, NamesWhatDiffersFromTheCheckedPieces) {
  // A copier header and 100 cartridge bytes, all 0x11; other_image differs only in its last byte.
  const std::string image(common::kCopierHeaderLength + 100, '\x11');
  const std::string translated = *ips::apply_in_memory(image, kPatch);
  std::string other_image = image;
  other_image.back() = '\x12';
  const common::ImageKnowledge knows = distribution::know_image(image, kPatch);
  const std::string block = base64(pieces(kPatch, knows));
  std::string other_patch = kPatch;
  // Byte 10 is the record's one data byte, after "PATCH", three offset bytes and two size bytes:
  // 0x40 becomes 0x41.
  other_patch[10] = 0x41;
  const struct {
    const char* name;
    std::string page;
    std::string_view checked_image;
    const char* says;  // empty: the page passes
  } cases[] = {
      {"as built", page_with(block), image, ""},
      {"another patch", page_with(base64(pieces(other_patch, knows))), image,
       "le patch qu'il porte n'est pas le patch vérifié"},
      {"another image checked", page_with(block), other_image,
       "l'image qu'il attend n'est pas l'image vérifiée"},
      {"no image known", page_with(base64(pieces(kPatch, {}))), image,
       "il ne connaît pas l'image vérifiée"},
      {"a block cut short", page_with(block.substr(0, block.size() - 4)), image,
       "l'enregistrement de disposition ne correspond pas au fichier"},
      {"no block", "<!DOCTYPE html><script>program</script>", image,
       "aucun bloc de pièces lisible dans la page"},
      {"two blocks", page_with(block) + page_with(block), image,
       "aucun bloc de pièces lisible dans la page"},
      {"a byte that is not base64", page_with("!" + block.substr(1)), image,
       "aucun bloc de pièces lisible dans la page"},
      {"base64 not whole", page_with(block.substr(1)), image,
       "aucun bloc de pièces lisible dans la page"},
      {"a block never closed", std::string(distribution::kPagePiecesOpening) + block, image,
       "aucun bloc de pièces lisible dans la page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = distribution::check_page_readback(
        "zozez.html", c.page, {{}, kPatch, c.checked_image, translated, {}});
    // An empty text means the page must pass; any other is expected after the "zozez.html: "
    // prefix.
    if (*c.says == '\0') {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault, std::string("zozez.html: ") + c.says);
    }
  }
}

// Every length of bytes comes back whole through the page's base64, padding and all.
TEST(PageReadback, DecodesTheBlockByteForByte) {
  std::string bytes;
  // Lengths 0 to 8 give every remainder modulo 3 three times, so no padding, "==" and "=" all come
  // back; the empty block is checked first.
  for (int length = 0; length < 9; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(distribution::page_pieces_block(page_with(base64(bytes))), bytes);
    // Each added byte is different, starting at 0xfd so bytes above 0x7F are decoded too.
    bytes += static_cast<char>(0xfd - 37 * length);
  }
}

}  // namespace
