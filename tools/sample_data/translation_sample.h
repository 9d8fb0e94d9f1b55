// The sample cartridge image and a sample translation patch shaped like a real one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample_data {

inline constexpr long kImageSize = 2'097'664;           // 512-byte copier header + 2 MiB
inline constexpr long kTranslatedSize = 2'621'952;      // header + 2.5 MiB
inline constexpr long kTranslationPatchSize = 253'370;  // bytes of the patch file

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
