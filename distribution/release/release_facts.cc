/*
 * Computes the figures of a release. sums_of turns bytes into their length and upper-case CRC-32,
 * MD5 and SHA-1 hex strings. gather_facts reads the staged headered image and the plain
 * translation and sums each one. When the plan records a line, it also pairs each add-on label and
 * each earlier version with the name of its BPS.
 */
#include "distribution/release/release_facts.h"

#include <cstdio>

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"
#include "common/image/image_form.h"
#include "distribution/release/combinations.h"
#include "distribution/release/digests.h"
#include "distribution/release/release_items.h"
#include "distribution/whole_file.h"

namespace release {

ImageSums sums_of(std::string_view bytes) {
  char crc32[9];
  // Nine bytes hold eight hex digits and the NUL, and "%08X" pads with zeros, so a CRC of 0x1A2B
  // gives "00001A2B".
  std::snprintf(crc32, sizeof crc32, "%08X", static_cast<unsigned>(common::crc32_of(bytes)));
  return {bytes.size(), crc32, upper_case(md5_hex(bytes)),
          upper_case(common::hex_of(common::sha1_of(bytes)))};
}

std::optional<ReleaseFacts> gather_facts(const ReleasePlan& plan, const Staging& staging) {
  ReleaseFacts facts{plan.emulator_name(), std::nullopt, std::nullopt};
  // Without an image nothing is read: the facts keep the emulator name, with no images and no
  // line.
  if (!plan.has_image()) return facts;
  std::string image, translated, error;
  if (!distribution::read_whole_file(staging.headered_image(), image, error) ||
      !distribution::read_whole_file(plain_translation(staging), translated, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return std::nullopt;
  }
  // The cartridge sums skip the copier header of the group's image, while the translation is
  // summed as read, header included.
  facts.images = ImageFacts{sums_of(common::after_copier_header(image)), sums_of(translated)};
  if (plan.has_line()) {
    LineNoteFacts line{plan.version, {}, {},
                       {},           {}, sums_of(common::after_copier_header(translated)).crc32};
    for (std::size_t i = 0; i < plan.add_ons.size(); ++i) {
      line.add_on_labels.push_back(plan.add_ons[i].name);
      line.add_on_bps.push_back(add_on_bps_name(plan, i));
    }
    for (std::size_t i = 0; i < plan.previous.size(); ++i) {
      line.earlier_versions.push_back(plan.previous[i].name);
      line.update_bps.push_back(update_bps_name(plan, i));
    }
    facts.line = std::move(line);
  }
  return facts;
}

}  // namespace release
