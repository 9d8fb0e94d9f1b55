// Builds an IPS patch in memory from records (with the format's own writer), and applies the
// same records to an image by their plain meaning, so that the expected result never depends
// on the tool, nor on the in-memory apply, under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample_data {

/// One record: regular when data is non-empty, else a run of count bytes of value.
struct Record {
  long offset = 0;
  std::vector<uint8_t> data;
  long count = 0;
  uint8_t value = 0;
};

/// The patch file's bytes: header, records, end marker, optional truncation length.
std::string encode_patch(const std::vector<Record>& records, long truncation_length = -1);

/// Applies the records to the image the way the format defines them, without reading a patch.
void apply_records(const std::vector<Record>& records, std::vector<uint8_t>& image);

}  // namespace sample_data
