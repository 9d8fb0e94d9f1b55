#include "front_end/web/given_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace front_end {

namespace {

// The name under which a given file is kept: its last part, never empty, "." or "..".
std::string kept_name(std::string_view utf8_name) {
  const std::size_t slash = utf8_name.find_last_of("/\\");
  if (slash != std::string_view::npos) utf8_name.remove_prefix(slash + 1);
  if (utf8_name.empty() || utf8_name == "." || utf8_name == "..") return "rom";
  return std::string(utf8_name);
}

// Writes the whole file; false when any byte could not be written.
bool write_file(const std::string& path, const char* bytes, std::size_t size) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             &std::fclose);
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, size, file.get()) == size;
  return std::fflush(file.get()) == 0 && written;
}

// Removes what bears the name: a file, or a folder given empty.
void remove_kept(const std::string& path) {
  if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
}

}  // namespace

GivenFiles::GivenFiles(std::string path) : path_(std::move(path)) {
  ::mkdir(path_.c_str(), 0777);
}

void GivenFiles::start_set() {
  for (const std::string& name : names_) remove_kept(path_ + "/" + name);
  names_.clear();
}

bool GivenFiles::keep(std::string_view utf8_name, GivenKind kind, const char* bytes,
                      std::size_t size) {
  const std::string name = kept_name(utf8_name);
  const std::string path = path_ + "/" + name;
  const auto at = std::lower_bound(names_.begin(), names_.end(), name);
  if (at != names_.end() && *at == name) {
    remove_kept(path);
  } else {
    // What the player gave bears the name from now on, even when nothing could be kept: the
    // installer then says that it finds nothing under that name.
    names_.insert(at, name);
  }
  bool kept = true;
  if (kind == GivenKind::kFile) {
    kept = write_file(path, bytes, size);
    if (!kept) ::unlink(path.c_str());
  } else if (kind == GivenKind::kFolder) {
    kept = ::mkdir(path.c_str(), 0777) == 0;
  }
  return kept;
}

}  // namespace front_end
