#include "tools/sample_data/ips_writer.h"

#include <algorithm>

#include "common/ips/patch_writer.h"

namespace sample_data {

std::string encode_patch(const std::vector<Record>& records, long truncation_length) {
  ips::PatchWriter patch;
  for (const Record& record : records) {
    const auto offset = static_cast<std::uint32_t>(record.offset);
    if (!record.data.empty()) {
      patch.regular(offset, std::string_view(reinterpret_cast<const char*>(record.data.data()),
                                             record.data.size()));
    } else {
      patch.run(offset, static_cast<std::uint32_t>(record.count), record.value);
    }
  }
  if (truncation_length < 0) return std::move(patch).finish();
  return std::move(patch).finish(static_cast<std::uint32_t>(truncation_length));
}

void apply_records(const std::vector<Record>& records, std::vector<uint8_t>& image) {
  for (const Record& record : records) {
    const size_t length = record.data.empty() ? record.count : record.data.size();
    const size_t end = static_cast<size_t>(record.offset) + length;
    if (image.size() < static_cast<size_t>(record.offset)) image.resize(record.offset, 0);
    if (image.size() < end) image.resize(end, 0);
    if (record.data.empty()) {
      std::fill(image.begin() + record.offset, image.begin() + end, record.value);
    } else {
      std::copy(record.data.begin(), record.data.end(), image.begin() + record.offset);
    }
  }
}

}  // namespace sample_data
