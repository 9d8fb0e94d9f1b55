#include "distribution/release/staging.h"

#include <cstdio>

#include "distribution/whole_file.h"

namespace release {

std::optional<ReleasePlan> load_plan(const Staging& staging) {
  std::string bytes, error;
  if (!distribution::read_whole_file(staging.plan(), bytes, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return std::nullopt;
  }
  std::optional<ReleasePlan> plan = parse_plan(bytes);
  if (!plan) std::fprintf(stderr, "%s: not a release's plan\n", staging.plan().c_str());
  return plan;
}

}  // namespace release
