#include "front_end/installer/image_reading.h"

#include <algorithm>
#include <cctype>

#include "common/image/image_form.h"
#include "common/zip/member_reader.h"
#include "common/zip/zip_directory.h"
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
    const std::int64_t wanted =
        std::min<std::int64_t>(static_cast<std::int64_t>(count), length_ - position_);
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

// An open file of the folder as the zip reader reads it.
class FileByteSource : public common::ByteSource {
 public:
  explicit FileByteSource(std::unique_ptr<RandomAccessFile> file)
      : file_(std::move(file)), size_(static_cast<std::uint64_t>(file_->size())) {}

  std::uint64_t size() const override { return size_; }

  bool read_at(std::uint64_t offset, void* buffer, std::size_t count) override {
    auto* to = static_cast<char*>(buffer);
    while (count > 0) {
      const std::int64_t got =
          file_->read_at(static_cast<std::int64_t>(offset), to, static_cast<std::int64_t>(count));
      if (got <= 0) return false;
      offset += static_cast<std::uint64_t>(got);
      to += got;
      count -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  std::unique_ptr<RandomAccessFile> file_;
  std::uint64_t size_;
};

bool of_image_length(std::uint64_t length) {
  return common::has_image_length(static_cast<std::int64_t>(length));
}

// A member's stored name as the screen shows it: CP437, control characters as "?".
std::string member_screen_name(const common::ZipEntry& entry) {
  std::string name = entry.name_is_utf8 ? cp437_from_utf8(entry.name) : entry.name;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return name;
}

}  // namespace

// A zip archive of the folder, open, with its central directory read once for all its members.
struct OpenArchive {
  explicit OpenArchive(std::unique_ptr<RandomAccessFile> file) : source(std::move(file)) {}

  FileByteSource source;
  common::ZipDirectory directory;
};

namespace {

// Opens the archive in `file` and reads its directory. The read is not made in the archive's
// constructor: in the page a read waits for the browser, and only the functions named for that
// may wait, which no constructor that make_shared reaches is.
std::shared_ptr<OpenArchive> open_archive(std::unique_ptr<RandomAccessFile> file) {
  auto archive = std::make_shared<OpenArchive>(std::move(file));
  archive->directory = common::read_zip_directory(archive->source, of_image_length);
  return archive;
}

}  // namespace

namespace {

// The archive's member of an image's length, read through inflate as it is asked for.
class MemberImageReader : public ImageReader {
 public:
  MemberImageReader(std::shared_ptr<OpenArchive> archive, std::size_t index,
                    common::Inflater& inflater)
      : archive_(std::move(archive)) {
    const common::ZipDirectory& directory = archive_->directory;
    if (directory.fault != common::ZipFault::kNone) {
      fault_ = directory.fault;
    } else if (index >= directory.members.size()) {
      fault_ = common::ZipFault::kDamaged;  // the archive changed since it was listed
    } else if (directory.members[index].fault != common::ZipFault::kNone) {
      fault_ = directory.members[index].fault;  // known without reading a byte
    } else {
      reader_ = std::make_unique<common::MemberReader>(archive_->source, directory.members[index],
                                                       inflater);
    }
  }

  std::size_t read(char* out, std::size_t count) override {
    if (!reader_) return 0;
    return reader_->read(reinterpret_cast<std::uint8_t*>(out), count);
  }

  bool intact() override { return reader_ && reader_->finished(); }

  common::ZipFault fault() const override { return reader_ ? reader_->fault() : fault_; }

 private:
  std::shared_ptr<OpenArchive> archive_;
  std::unique_ptr<common::MemberReader> reader_;
  common::ZipFault fault_ = common::ZipFault::kNone;
};

}  // namespace

std::string screen_name(const ImageCandidate& candidate) {
  std::string name = cp437_from_utf8(candidate.file);
  if (candidate.in_archive) name += ":" + candidate.member;
  return name;
}

bool is_zip_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".zip";
}

SearchedFile::SearchedFile(PlayerFolder& folder, const FolderEntry& file) : folder_(folder) {
  if (!is_zip_name(file.name)) {
    candidates_.push_back({file.name, false, "", 0, file.length});
    return;
  }
  std::unique_ptr<RandomAccessFile> opened = folder.open_for_reading(file.name);
  if (!opened) return;
  archive_ = open_archive(std::move(opened));
  const common::ZipDirectory& directory = archive_->directory;
  fault_ = directory.fault;
  candidates_.reserve(directory.members.size());
  for (std::size_t i = 0; i < directory.members.size(); ++i) {
    const common::ZipEntry& entry = directory.members[i];
    candidates_.push_back({file.name, true, member_screen_name(entry), i,
                           static_cast<std::int64_t>(entry.uncompressed_size)});
  }
}

std::unique_ptr<ImageReader> SearchedFile::open(const ImageCandidate& candidate,
                                                common::Inflater& inflater) {
  if (!candidate.in_archive || !archive_) return open_image(folder_, candidate, inflater);
  return std::make_unique<MemberImageReader>(archive_, candidate.member_index, inflater);
}

std::int64_t read_in_blocks(ImageReader& reader, std::int64_t skip,
                            const std::function<void(const ImageBlock&)>& each) {
  constexpr std::size_t kBlock = 256 * 1024;
  // Left as it comes: a search may read thousands of candidates that give no byte.
  const std::unique_ptr<char[]> block(new char[kBlock]);
  std::int64_t at = 0;
  for (std::size_t got; (got = reader.read(block.get(), kBlock)) > 0;
       at += static_cast<std::int64_t>(got)) {
    const auto from = static_cast<std::size_t>(
        std::clamp<std::int64_t>(skip - at, 0, static_cast<std::int64_t>(got)));
    each({block.get(), got, from});
  }
  return at;
}

std::unique_ptr<ImageReader> open_image(PlayerFolder& folder, const ImageCandidate& candidate,
                                        common::Inflater& inflater) {
  std::unique_ptr<RandomAccessFile> file = folder.open_for_reading(candidate.file);
  if (!file) return nullptr;
  if (!candidate.in_archive) {
    return std::make_unique<FileImageReader>(std::move(file), candidate.length);
  }
  return std::make_unique<MemberImageReader>(open_archive(std::move(file)), candidate.member_index,
                                             inflater);
}

}  // namespace front_end
