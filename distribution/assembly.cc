#include "distribution/assembly.h"

namespace distribution {

std::optional<size_t> find_layout_record(const std::string& program) {
  const std::string marker(kLayoutMarker, sizeof kLayoutMarker);
  const size_t first = program.find(marker);
  if (first == std::string::npos || program.find(marker, first + 1) != std::string::npos) {
    return std::nullopt;
  }
  if (first + sizeof(LayoutRecord) > program.size()) return std::nullopt;
  return first;
}

LayoutRecord read_layout_record(const std::string& program, size_t at) {
  LayoutRecord record;
  std::memcpy(&record, program.data() + at, sizeof record);
  return record;
}

std::string assemble(const std::string& front_end, const std::string& tool,
                     const std::string& patch, const common::ImageKnowledge& image,
                     const std::string& line) {
  const std::optional<size_t> at = find_layout_record(front_end);
  if (!at) return {};
  LayoutRecord record =
      make_layout(static_cast<double>(front_end.size()), static_cast<double>(tool.size()),
                  static_cast<double>(patch.size()));
  record.image = image;
  record.line_length = line.size();
  std::string out = front_end;
  std::memcpy(out.data() + *at, &record, sizeof record);
  out += tool;
  out += patch;
  out += line;
  return out;
}

}  // namespace distribution
