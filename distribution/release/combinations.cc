#include "distribution/release/combinations.h"

namespace release {

std::string plain_translation(const Staging& staging) {
  return staging.work_file("zozez.smc");
}

std::vector<Combination> release_combinations(const ReleasePlan& plan, const Staging& staging) {
  if (!plan.has_image()) return {};
  return {{{{"zozez.ips", plan.patch_name}}, plain_translation(staging)}};
}

}  // namespace release
