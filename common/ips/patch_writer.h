// Writing a patch in memory, record by record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/ips/ips_format.h"

namespace ips {

/// Builds a patch's bytes: the header, then the records as they are added, then the end
/// marker and the truncation length. The caller keeps to the format's limits: offsets below
/// 16 MiB other than the end marker's, 1 to 65,535 bytes of data, runs of at most 65,535.
class PatchWriter {
 public:
  /// Starts the patch with its header.
  PatchWriter() : bytes_(kHeader) {}

  /// Adds a regular record that writes `data` at `offset`.
  void regular(std::uint32_t offset, std::string_view data) {
    append_head({offset, static_cast<std::uint32_t>(data.size())});
    bytes_.append(data);
  }

  /// Adds a run record that writes `count` bytes of `value` from `offset`.
  void run(std::uint32_t offset, std::uint32_t count, std::uint8_t value) {
    append_head({offset, 0, count, value});
  }

  /// The whole patch: the records, the end marker, then the truncation length if given.
  std::string finish(std::optional<std::uint32_t> truncation = std::nullopt) && {
    append_big_endian(bytes_, kEndMarker, kOffsetWidth);
    if (truncation) append_big_endian(bytes_, *truncation, kOffsetWidth);
    return std::move(bytes_);
  }

 private:
  void append_head(const Record& record) {
    unsigned char head[kLongestHead];
    bytes_.append(reinterpret_cast<const char*>(head), store_head(record, head));
  }

  std::string bytes_;
};

}  // namespace ips
