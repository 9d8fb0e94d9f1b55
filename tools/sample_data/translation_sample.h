// The sample cartridge image and a sample translation patch shaped like a real one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/image/image_form.h"

namespace sample_data {

/// The image that the programs take, with its copier header.
inline constexpr auto kImageSize = static_cast<long>(common::kHeaderedImageLength);
inline constexpr long kTranslatedSize = 2'621'952;      ///< header + 2.5 MiB
inline constexpr long kTranslationPatchSize = 253'370;  ///< bytes of the patch file

/// The three sample files, all generated from fixed seeds.
struct TranslationSample {
  std::vector<uint8_t> image;       ///< krv.smc
  std::string patch;                ///< zozez.ips
  std::vector<uint8_t> translated;  ///< the image with the patch applied
};

/// Builds the sample image and patch; the same bytes on every run.
TranslationSample make_translation_sample();

/// A 16 MiB file and a patch of many small records over it, for benchmarks.
TranslationSample make_many_records_sample();

}  // namespace sample_data
