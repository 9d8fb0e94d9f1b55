// check_patch PATCH
// Tells whether PATCH is a whole IPS patch, fit to be shipped: exit
// status 0 and one line on standard output when it is, else one French line on
// standard error and exit status 1.
#include <cstdio>
#include <string>

#include "distribution/patch_check.h"
#include "distribution/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_patch PATCH\n");
    return 2;
  }
  std::string patch;
  std::string error;
  if (!distribution::read_whole_file(argv[1], patch, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const ips::PatchWalk check = distribution::check_patch(patch);
  if (check.fault != ips::PatchFault::kNone) {
    std::fprintf(stderr, "%s\n", distribution::describe_patch_fault(argv[1], check).c_str());
    return 1;
  }
  std::printf("%s: patch IPS complet, %llu enregistrements, %zu octets\n", argv[1],
              static_cast<unsigned long long>(check.records), patch.size());
  return 0;
}
