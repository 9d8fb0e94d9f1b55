#include "front_end/installer/own_file_pieces.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "front_end/core/failure.h"

namespace front_end {

namespace {

constexpr std::int64_t kBlock = 1024 * 1024;

}  // namespace

OwnFilePieces::OwnFilePieces(std::unique_ptr<RandomAccessFile> own_file,
                             const DistributionLayout& layout, const common::ImageKnowledge& image)
    : own_file_(std::move(own_file)), layout_(layout), image_(image) {}

const common::ReleaseLine& OwnFilePieces::line() {
  read_line();
  return line_;
}

bool OwnFilePieces::read_line() {
  if (line_read_) return line_whole_;
  line_read_ = true;
  if (layout_.line_length == 0) return line_whole_ = true;
  if (!own_file_) return false;
  try {
    std::string head(common::kReleaseLineHead, '\0');
    const auto base = static_cast<std::int64_t>(layout_.line_base);
    if (own_file_->read_at(base, head.data(), static_cast<std::int64_t>(head.size())) !=
        static_cast<std::int64_t>(head.size())) {
      return false;
    }
    const std::optional<std::uint64_t> length = common::release_line_table_length(head);
    if (!length || *length > layout_.line_length) return false;
    std::string table(static_cast<std::size_t>(*length), '\0');
    if (own_file_->read_at(base, table.data(), static_cast<std::int64_t>(table.size())) !=
        static_cast<std::int64_t>(table.size())) {
      return false;
    }
    std::optional<common::ReleaseLine> line = common::read_release_line(table, layout_.line_length);
    if (!line) return false;
    line_ = std::move(*line);
    return line_whole_ = true;
  } catch (const PlatformFailure&) {
    return false;
  }
}

bool OwnFilePieces::whole() {
  if (!own_file_) return false;
  const auto end = static_cast<std::int64_t>(
      std::max({layout_.tool_base + layout_.tool_length, layout_.patch_base + layout_.patch_length,
                static_cast<double>(layout_.line_base + layout_.line_length)}));
  try {
    return own_file_->size() >= end && read_line();
  } catch (const PlatformFailure&) {
    return false;
  }
}

void OwnFilePieces::write_patch(RandomAccessFile& to) {
  write_piece(static_cast<std::int64_t>(layout_.patch_base),
              static_cast<std::int64_t>(layout_.patch_length), to);
}

void OwnFilePieces::write_tool(RandomAccessFile& to) {
  write_piece(static_cast<std::int64_t>(layout_.tool_base),
              static_cast<std::int64_t>(layout_.tool_length), to);
}

void OwnFilePieces::write_line_patch(const common::PatchPlace& place, RandomAccessFile& to) {
  write_piece(static_cast<std::int64_t>(layout_.line_base + place.offset),
              static_cast<std::int64_t>(place.length), to);
}

void OwnFilePieces::write_piece(std::int64_t offset, std::int64_t length, RandomAccessFile& to) {
  std::vector<char> block(static_cast<std::size_t>(std::min(kBlock, length)));
  for (std::int64_t done = 0; done < length;) {
    const std::int64_t wanted = std::min<std::int64_t>(kBlock, length - done);
    const std::int64_t got = own_file_->read_at(offset + done, block.data(), wanted);
    // The file was checked whole; one cut short since is no piece to run.
    if (got <= 0) throw PlatformFailure(failure_message::kPathFileAccessError);
    to.write_at(done, block.data(), got);
    done += got;
  }
}

}  // namespace front_end
