#include "tools/sample_data/ips_writer.h"

#include <algorithm>

namespace sample_data {

namespace {

void put_number(std::string& out, long value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string encode_patch(const std::vector<Record>& records, long truncation_length) {
  std::string out = "PATCH";
  for (const Record& record : records) {
    put_number(out, record.offset, 3);
    if (!record.data.empty()) {
      put_number(out, static_cast<long>(record.data.size()), 2);
      out.append(record.data.begin(), record.data.end());
    } else {
      put_number(out, 0, 2);
      put_number(out, record.count, 2);
      out.push_back(static_cast<char>(record.value));
    }
  }
  out += "EOF";
  if (truncation_length >= 0) put_number(out, truncation_length, 3);
  return out;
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
