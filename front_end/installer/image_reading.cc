#include "front_end/installer/image_reading.h"

#include <algorithm>

#include "front_end/core/cp437.h"

namespace front_end {

namespace {

// A regular file read in order through positioned reads; a file that got shorter than its
// listed length is not whole.
class FileImageReader : public ImageReader {
 public:
  FileImageReader(std::unique_ptr<RandomAccessFile> file, std::int64_t length)
      : file_(std::move(file)), length_(length) {}

  std::size_t read(char* out, std::size_t count) override {
    const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(count),
                                                       length_ - position_);
    if (wanted <= 0) return 0;
    const std::int64_t got = file_->read_at(position_, out, wanted);
    if (got <= 0) {
      cut_short_ = true;
      return 0;
    }
    position_ += got;
    return static_cast<std::size_t>(got);
  }

  bool intact() override { return !cut_short_ && position_ == length_ && file_->size() == length_; }

 private:
  std::unique_ptr<RandomAccessFile> file_;
  std::int64_t length_;
  std::int64_t position_ = 0;
  bool cut_short_ = false;
};

}  // namespace

std::string screen_name(const ImageCandidate& candidate) {
  std::string name = cp437_from_utf8(candidate.file);
  if (!candidate.member.empty()) name += ":" + cp437_from_utf8(candidate.member);
  return name;
}

std::unique_ptr<ImageReader> open_image(PlayerFolder& folder, const ImageCandidate& candidate) {
  std::unique_ptr<RandomAccessFile> file = folder.open_for_reading(candidate.file);
  if (!file) return nullptr;
  return std::make_unique<FileImageReader>(std::move(file), candidate.length);
}

}  // namespace front_end
