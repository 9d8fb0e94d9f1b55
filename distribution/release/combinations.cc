/*
 * Names the results in the work folder and lists the combinations as bit masks over the plan's
 * add-ons. Mask 0 is the plain translation and starts from the group's headered image. Every other
 * mask starts from the plain translation's result, so that result must exist before any other mask
 * is applied.
 */
#include "distribution/release/combinations.h"

namespace release {

std::string plain_translation(const Staging& staging) {
  return staging.work_file("zozez.smc");
}

std::string combination_result(const Staging& staging, std::size_t add_ons) {
  if (add_ons == 0) return plain_translation(staging);
  return staging.work_file("combination-" + std::to_string(add_ons) + ".smc");
}

std::vector<Combination> release_combinations(const ReleasePlan& plan, const Staging& staging) {
  if (!plan.has_image()) return {};
  std::vector<Combination> combinations = {
      {0, staging.headered_image(), {{"zozez.ips", plan.patch_name}}, plain_translation(staging)}};
  // With two add-ons the masks run from 1 to 3. Mask 3 applies add-on 0, then add-on 1, and writes
  // combination-3.smc.
  for (std::size_t add_ons = 1; add_ons < std::size_t{1} << plan.add_ons.size(); ++add_ons) {
    Combination combination{
        add_ons, plain_translation(staging), {}, combination_result(staging, add_ons)};
    for (std::size_t i = 0; i < plan.add_ons.size(); ++i) {
      if (add_ons >> i & 1) {
        combination.patches.push_back({staging.add_on_patch(i), plan.add_ons[i].file});
      }
    }
    combinations.push_back(std::move(combination));
  }
  return combinations;
}

std::string combination_name(const ReleasePlan& plan, std::size_t add_ons) {
  std::string name = "the translation";
  for (std::size_t i = 0; i < plan.add_ons.size(); ++i) {
    // With add-ons named A and B, mask 2 gives "the translation + B".
    if (add_ons >> i & 1) name += " + " + plan.add_ons[i].name;
  }
  return name;
}

}  // namespace release
