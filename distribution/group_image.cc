#include "distribution/group_image.h"

#include <algorithm>
#include <optional>

#include "common/image/image_form.h"
#include "common/ips/memory_apply.h"
#include "common/ips/memory_source.h"
#include "common/ips/patch_walk.h"

namespace distribution {

std::string describe_group_image_fault(std::string_view name, const std::string& headered,
                                       std::string_view patch) {
  const std::string prefix = std::string(name) + ": ";
  const std::optional<std::string> patched = ips::apply_in_memory(headered, patch);
  if (!patched) return prefix + "le patch n'est pas complet";
  if (*patched == headered) {
    return prefix + "le patch ne change rien à cette image : elle est déjà traduite ; il faut " +
           "l'image d'origine";
  }
  if (patched->size() <= common::kCopierHeaderLength) {
    return prefix + "le patch la coupe à " + std::to_string(patched->size()) +
           " octets, sans données de cartouche après son en-tête de copieur de " +
           std::to_string(common::kCopierHeaderLength) +
           " octets : il ne peut pas en faire une image traduite";
  }
  ips::MemorySource source(patch);
  const std::uint32_t reach = ips::walk_patch(source, ips::TailRule::kAtMostThree).reach;
  if (patched->size() > std::max<std::size_t>(headered.size(), reach)) {
    return prefix + "le patch l'allonge à " + std::to_string(patched->size()) +
           " octets, au-delà de ce qu'écrivent ses enregistrements (" + std::to_string(reach) +
           " octets) : ce n'est pas l'image pour laquelle il a été fait";
  }
  // The headered form of an image of either length has the headered length.
  if (!common::has_headered_length(static_cast<std::int64_t>(headered.size()))) {
    return common::describe_length_refusal(name, headered.size(), common::HeaderRule::kOptional);
  }
  return {};
}

}  // namespace distribution
