#include "distribution/patch_check.h"

#include <cstdio>

#include "common/ips/memory_source.h"

namespace distribution {

std::string offset_text(std::uint64_t offset) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(offset));
  return text;
}

ips::PatchWalk check_patch(std::string_view patch) {
  ips::MemorySource source(patch);
  return ips::walk_patch(source, ips::TailRule::kNothingOrTruncation);
}

std::string describe_patch_fault(std::string_view name, const ips::PatchWalk& check) {
  const std::string where = " (offset " + offset_text(check.offset) + ")";
  std::string what;
  switch (check.fault) {
    case ips::PatchFault::kNone:
      return {};
    case ips::PatchFault::kNotAPatch:
      what = "ce n'est pas un patch IPS (il ne commence pas par \"PATCH\")";
      break;
    case ips::PatchFault::kNoEndMarker:
      what = "le patch s'arrête avant sa marque de fin \"EOF\"" + where;
      break;
    case ips::PatchFault::kCutRecordHead:
      what = "le patch s'arrête au milieu d'un enregistrement" + where;
      break;
    case ips::PatchFault::kCutRecordData:
      what = "le patch s'arrête au milieu des données d'un enregistrement" + where;
      break;
    case ips::PatchFault::kCutRun:
      what = "le patch s'arrête au milieu d'un enregistrement de répétition" + where;
      break;
    case ips::PatchFault::kTrailingBytes:
      what = std::to_string(check.trailing_bytes) +
             (check.trailing_bytes == 1 ? " octet" : " octets") +
             " après la marque de fin \"EOF\"" + where +
             " : il n'en faut aucun, ou exactement 3 pour une longueur de troncature";
      break;
    case ips::PatchFault::kReadFailed:
      what = "le patch n'a pas pu être lu";
      break;
  }
  return std::string(name) + ": " + what;
}

}  // namespace distribution
