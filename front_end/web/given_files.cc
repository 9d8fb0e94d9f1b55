/*
 * Keeps the files and folders given to the page in a vector sorted by name, so that add replaces a
 * duplicate name and find uses a binary search. open hands out a read-only BrowserFile that reads
 * through the GivenFileSource. Small reads go through one ReadWindow shared by every open file,
 * and larger reads go straight to the source. start_set empties the set and forget_reads drops the
 * window, so bytes cached for an old file are not reused.
 */
#include "front_end/web/given_files.h"

#include <algorithm>

#include "front_end/core/failure.h"

namespace front_end {

namespace {

// The name under which a thing given stands: its last part, never empty, "." or "..".
std::string kept_name(std::string_view utf8_name) {
  // Both kinds of slash count as separators, so "a/b\\c.bin" keeps "c.bin"; a name ending in a
  // slash leaves nothing, which becomes "rom".
  const std::size_t slash = utf8_name.find_last_of("/\\");
  if (slash != std::string_view::npos) utf8_name.remove_prefix(slash + 1);
  if (utf8_name.empty() || utf8_name == "." || utf8_name == "..") return "rom";
  return std::string(utf8_name);
}

// A file given, read through the browser a window at a time (GivenFiles::ReadWindow).
class BrowserFile : public RandomAccessFile {
 public:
  BrowserFile(GivenFileSource& source, GivenFiles::ReadWindow& window, int index, std::int64_t size)
      : source_(source), window_(window), index_(index), size_(size) {}

  std::int64_t size() override { return size_; }

  std::int64_t read_at(std::int64_t offset, char* out, std::int64_t count) override {
    // Reads outside the file or of no bytes return 0, and count is trimmed at the end: for a size
    // of 100, offset 90 and count 50 read 10.
    if (offset < 0 || count <= 0 || offset >= size_) return 0;
    count = std::min(count, size_ - offset);
    // A request at least one window long skips the window and returns, so it never evicts the
    // cached bytes.
    if (count >= GivenFiles::kWindow) return source_.read(index_, offset, out, count);
    if (!window_.holds(index_, offset, count)) {
      // Refills the window from offset, shortened at the file's end; a failed or short read
      // shrinks it to the bytes actually got, and count shrinks to match.
      window_.bytes.resize(static_cast<std::size_t>(std::min(GivenFiles::kWindow, size_ - offset)));
      window_.index = index_;
      window_.start = offset;
      const std::int64_t got = source_.read(index_, offset, window_.bytes.data(),
                                            static_cast<std::int64_t>(window_.bytes.size()));
      window_.bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
      count = std::min(count, static_cast<std::int64_t>(window_.bytes.size()));
      if (count <= 0) return 0;
    }
    std::copy_n(window_.bytes.data() + (offset - window_.start), count, out);
    return count;
  }

  // What the player gave is never written.
  void write_at(std::int64_t, const char*, std::int64_t) override {
    throw PlatformFailure(failure_message::kPathFileAccessError);
  }

 private:
  GivenFileSource& source_;
  GivenFiles::ReadWindow& window_;
  int index_;
  std::int64_t size_;
};

}  // namespace

bool GivenFiles::ReadWindow::holds(int file, std::int64_t offset, std::int64_t count) const {
  return file == index && offset >= start &&
         offset + count <= start + static_cast<std::int64_t>(bytes.size());
}

void GivenFiles::start_set() {
  set_.clear();
  forget_reads();
}

void GivenFiles::forget_reads() {
  window_ = ReadWindow{};
}

void GivenFiles::add(std::string_view utf8_name, GivenKind kind, std::int64_t size, int index) {
  Given given{kept_name(utf8_name), kind, std::max<std::int64_t>(size, 0), index};
  // lower_bound keeps set_ sorted, and an equal name already present is overwritten, so the last
  // thing given under a name wins.
  const auto at = std::lower_bound(set_.begin(), set_.end(), given.name,
                                   [](const Given& g, const std::string& n) { return g.name < n; });
  if (at != set_.end() && at->name == given.name) {
    *at = std::move(given);
  } else {
    set_.insert(at, std::move(given));
  }
}

std::vector<std::string> GivenFiles::names() const {
  std::vector<std::string> names;
  for (const Given& given : set_) names.push_back(given.name);
  return names;
}

std::vector<FolderEntry> GivenFiles::regular_files() const {
  std::vector<FolderEntry> files;
  for (const Given& given : set_) {
    if (given.kind == GivenKind::kFile) files.push_back({given.name, given.size});
  }
  return files;
}

NameKind GivenFiles::kind_of(std::string_view name) const {
  const Given* given = find(name);
  if (given == nullptr) return NameKind::kNothing;
  return given->kind == GivenKind::kFolder ? NameKind::kFolder : NameKind::kRegularFile;
}

std::unique_ptr<RandomAccessFile> GivenFiles::open(std::string_view name, GivenFileSource& source) {
  const Given* given = find(name);
  if (given == nullptr || given->kind != GivenKind::kFile) return nullptr;
  return std::make_unique<BrowserFile>(source, window_, given->index, given->size);
}

const GivenFiles::Given* GivenFiles::find(std::string_view name) const {
  const auto at = std::lower_bound(set_.begin(), set_.end(), name,
                                   [](const Given& g, std::string_view n) { return g.name < n; });
  return at != set_.end() && at->name == name ? &*at : nullptr;
}

}  // namespace front_end
