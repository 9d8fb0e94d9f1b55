#include "distribution/group_image.h"

#include <algorithm>
#include <optional>

#include "common/ips/memory_apply.h"
#include "common/ips/memory_source.h"
#include "common/ips/patch_walk.h"
#include "distribution/layout_record.h"

namespace distribution {

namespace {

constexpr std::size_t kCopierBlockLength = 8 * 1024;

}  // namespace

std::string copier_header_for(std::string_view cartridge) {
  std::string header(kCopierHeaderLength, '\0');
  const std::size_t blocks = cartridge.size() / kCopierBlockLength;
  header[0] = static_cast<char>(blocks & 0xFF);
  header[1] = static_cast<char>(blocks >> 8 & 0xFF);
  return header;
}

std::string headered_form(std::string image) {
  if (image.size() != kHeaderlessImageLength) return image;
  return copier_header_for(image) + image;
}

std::string describe_image_length(std::string_view name, std::size_t length) {
  return std::string(name) + ": l'image fait " + std::to_string(length) +
         " octets ; le programme d'installation n'accepte que " +
         std::to_string(kHeaderedImageLength) +
         " octets (avec l'en-tête de copieur de 512 octets) ou " +
         std::to_string(kHeaderlessImageLength) + " octets (sans en-tête)";
}

std::string describe_group_image_fault(std::string_view name, const std::string& headered,
                                       std::string_view patch) {
  const std::string prefix = std::string(name) + ": ";
  const std::optional<std::string> patched = ips::apply_in_memory(headered, patch);
  if (!patched) return prefix + "le patch n'est pas complet";
  if (*patched == headered) {
    return prefix + "le patch ne change rien à cette image : elle est déjà traduite ; il faut " +
           "l'image d'origine";
  }
  ips::MemorySource source(patch);
  const std::uint32_t reach = ips::walk_patch(source, ips::TailRule::kAtMostThree).reach;
  if (patched->size() > std::max<std::size_t>(headered.size(), reach)) {
    return prefix + "le patch l'allonge à " + std::to_string(patched->size()) +
           " octets, au-delà de ce qu'écrivent ses enregistrements (" + std::to_string(reach) +
           " octets) : ce n'est pas l'image pour laquelle il a été fait";
  }
  if (headered.size() != kHeaderedImageLength) return describe_image_length(name, headered.size());
  return {};
}

}  // namespace distribution
