#include "front_end/installer/page/page_pieces.h"

#include <cstring>

#include "front_end/core/failure.h"
#include "front_end/installer/own_file_pieces.h"

namespace front_end {

namespace {

// The record at the start of the file, if it is there.
bool read_record(RandomAccessFile& file, distribution::LayoutRecord& record) {
  try {
    return file.read_at(0, reinterpret_cast<char*>(&record), sizeof record) ==
               static_cast<std::int64_t>(sizeof record) &&
           std::memcmp(record.marker, distribution::kLayoutMarker, sizeof record.marker) == 0;
  } catch (const PlatformFailure&) {
    return false;
  }
}

}  // namespace

std::unique_ptr<CarriedPieces> page_pieces(std::unique_ptr<RandomAccessFile> file) {
  distribution::LayoutRecord record{};
  if (!file || !read_record(*file, record)) {
    return std::make_unique<OwnFilePieces>(nullptr, DistributionLayout{}, common::ImageKnowledge{});
  }
  return std::make_unique<OwnFilePieces>(std::move(file), layout_of(record), record.image);
}

}  // namespace front_end
