/*
 * Checks the release line's patches on bytes already read and returns the first fault as one
 * French line. Each add-on is walked, then applied to the translated image, and its touched byte
 * ranges are compared with those of every add-on before it. Each earlier version's patch is
 * walked, then applied to the group's image, and its result is compared with that image, with this
 * version's translation and with the results before it. The order of `add_ons` and `previous`
 * therefore decides which fault is named.
 */
#include "distribution/release/line_checks.h"

#include <optional>

#include "common/image/image_form.h"
#include "common/ips/memory_apply.h"
#include "common/ips/written_bytes.h"
#include "distribution/patch_check.h"

namespace release {

std::string add_on_name(const NamedFile& add_on) {
  return add_on.file + " (option « " + add_on.name + " »)";
}

std::string earlier_name(const NamedFile& earlier) {
  return earlier.file + " (version " + earlier.name + ")";
}

std::string describe_add_on_fault(const std::vector<NamedFile>& add_ons,
                                  const std::vector<std::string>& patches,
                                  std::string_view translated) {
  // touched[k] keeps add-on k's byte ranges, so that each later add-on is compared with all those
  // before it, each pair once.
  std::vector<std::vector<ips::ByteRange>> touched;
  for (std::size_t i = 0; i < add_ons.size(); ++i) {
    const std::string name = add_on_name(add_ons[i]);
    if (const ips::PatchWalk check = distribution::check_patch(patches[i]);
        check.fault != ips::PatchFault::kNone) {
      return distribution::describe_patch_fault(name, check) +
             " : l'option ne s'applique pas à l'image traduite";
    }
    // Reached only after check_patch found no fault; the ranges are taken within the translated
    // image's length.
    touched.push_back(*ips::touched_bytes(patches[i], translated.size()));
    const std::optional<std::string> result =
        ips::apply_in_memory(std::string(translated), patches[i]);
    // An optional equals a string only when it holds that string, so a failed application is not
    // taken for one that changes nothing.
    if (result == translated) {
      // The first touched range's start is named, since the patch rewrites bytes already there;
      // with no records there is no offset to name.
      const std::string where =
          touched.back().empty()
              ? "il n'a aucun enregistrement"
              : "il récrit les octets qui s'y trouvent déjà, à partir de l'offset " +
                    distribution::offset_text(touched.back().front().begin);
      return name + ": l'option ne change rien à l'image traduite (" + where + ")";
    }
    // Only add-ons before i are compared, so with three add-ons the pairs (0,1), (0,2) and (1,2)
    // are each checked once.
    for (std::size_t j = 0; j < i; ++j) {
      if (const std::optional<std::uint64_t> shared =
              ips::first_shared_byte(touched[j], touched[i])) {
        return add_on_name(add_ons[j]) + " et " + name +
               ": les deux options écrivent les mêmes octets, à partir de l'offset " +
               distribution::offset_text(*shared) +
               " ; une option ne doit toucher aucun octet d'une autre";
      }
    }
  }
  return {};
}

std::string describe_earlier_fault(const std::vector<NamedFile>& previous,
                                   const std::vector<std::string>& patches,
                                   const std::string& image, std::string_view translated) {
  std::vector<std::string> results;
  for (std::size_t i = 0; i < previous.size(); ++i) {
    const std::string name = earlier_name(previous[i]);
    if (const ips::PatchWalk check = distribution::check_patch(patches[i]);
        check.fault != ips::PatchFault::kNone) {
      return distribution::describe_patch_fault(name, check);
    }
    // Reached only after check_patch found no fault; `image` is passed as a whole, with its
    // header.
    std::string result = *ips::apply_in_memory(image, patches[i]);
    if (result == image) {
      return name + ": le patch ne change rien à l'image du groupe ; il faut celui que cette " +
             "version-là a publié pour elle";
    }
    // A result of kCopierHeaderLength bytes or fewer has no cartridge data left after the header.
    if (result.size() <= common::kCopierHeaderLength) {
      return name + ": le patch coupe l'image du groupe à " + std::to_string(result.size()) +
             " octets, sans données de cartouche après son en-tête de copieur : ce n'est pas " +
             "une version traduite";
    }
    if (result == translated) {
      return name + ": le patch donne l'image traduite de cette version-ci ; ce n'est pas une " +
             "version précédente";
    }
    // results holds each earlier patch's image in order, so two versions giving the same image are
    // caught.
    for (std::size_t j = 0; j < i; ++j) {
      if (results[j] == result) {
        return earlier_name(previous[j]) + " et " + name +
               ": les deux patchs donnent la même image traduite";
      }
    }
    results.push_back(std::move(result));
  }
  return {};
}

}  // namespace release
