#include "front_end/installer/image_copy.h"

#include <algorithm>
#include <vector>

#include "common/checksums/crc32.h"

namespace front_end {

namespace {

constexpr std::size_t kBlock = 256 * 1024;

}  // namespace

ImageCopy copy_image(PlayerFolder& folder, const ImageCandidate& candidate, std::string_view header,
                     std::int64_t skip, common::Inflater& inflater, RandomAccessFile& to) {
  ImageCopy copy;
  const std::unique_ptr<ImageReader> reader = open_image(folder, candidate, inflater);
  if (!reader) return copy;
  std::int64_t written = 0;
  if (!header.empty()) {
    to.write_at(0, header.data(), static_cast<std::int64_t>(header.size()));
    written = static_cast<std::int64_t>(header.size());
  }
  common::Crc32 crc;
  common::Sha1 sha1;
  const std::int64_t at = read_in_blocks(*reader, skip, [&](const ImageBlock& block) {
    const char* data = block.bytes + block.cartridge_from;
    const std::size_t count = block.count - block.cartridge_from;
    crc.update(data, count);
    sha1.update(data, count);
    to.write_at(written, data, static_cast<std::int64_t>(count));
    written += static_cast<std::int64_t>(count);
  });
  copy.whole = reader->intact();
  copy.fault = reader->fault();
  copy.cartridge = {crc.value(), sha1.finish(), std::max<std::int64_t>(at - skip, 0)};
  return copy;
}

common::Checksums checksums_of(RandomAccessFile& file) {
  common::Crc32 crc;
  common::Sha1 sha1;
  std::vector<char> block(kBlock);
  std::int64_t at = 0;
  for (std::int64_t got;
       (got = file.read_at(at, block.data(), static_cast<std::int64_t>(block.size()))) > 0;
       at += got) {
    crc.update(block.data(), static_cast<std::size_t>(got));
    sha1.update(block.data(), static_cast<std::size_t>(got));
  }
  return {crc.value(), sha1.finish(), at};
}

}  // namespace front_end
