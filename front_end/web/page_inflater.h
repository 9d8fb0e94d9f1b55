// The page's inflater: the browser's own DecompressionStream("deflate-raw"),
// through the page's script. The stream answers asynchronously: the program
// waits for it asleep, as it waits for a key.
#pragma once

#include "common/zip/inflater.h"

namespace common {

/// Inflates through the page's script; one stream at a time.
class PageInflater : public Inflater {
 public:
  /// Asks the script for a new stream, ending any earlier one.
  bool restart() override;
  /// Hands the script the input and takes what it gives back, waiting for the browser.
  InflateStep inflate(const std::uint8_t* input, std::size_t input_size, bool input_ends,
                      std::uint8_t* output, std::size_t output_size) override;
};

}  // namespace common
