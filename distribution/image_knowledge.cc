#include "distribution/image_knowledge.h"

#include <algorithm>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"
#include "common/ips/memory_apply.h"

namespace distribution {

ImageKnowledge know_image(const std::string& image, std::string_view patch) {
  ImageKnowledge knowledge{};
  knowledge.known = 1;
  std::copy_n(image.data(), kCopierHeaderLength, knowledge.header);
  const std::string_view cartridge = std::string_view(image).substr(kCopierHeaderLength);
  knowledge.cartridge_crc32 = common::crc32_of(cartridge);
  const common::Sha1Digest cartridge_sha1 = common::sha1_of(cartridge);
  std::copy(cartridge_sha1.begin(), cartridge_sha1.end(), knowledge.cartridge_sha1);
  const std::string translated = ips::apply_in_memory(image, patch).value_or(image);
  knowledge.translated_length = translated.size();
  knowledge.translated_crc32 = common::crc32_of(translated);
  const common::Sha1Digest translated_sha1 = common::sha1_of(translated);
  std::copy(translated_sha1.begin(), translated_sha1.end(), knowledge.translated_sha1);
  return knowledge;
}

std::string describe_image_fault(std::string_view name, const std::string& image) {
  if (image.size() == kHeaderedImageLength) return {};
  return std::string(name) + ": l'image fait " + std::to_string(image.size()) +
         " octets ; il faut l'image avec son en-tête de copieur de 512 octets, " +
         std::to_string(kHeaderedImageLength) + " octets";
}

}  // namespace distribution
