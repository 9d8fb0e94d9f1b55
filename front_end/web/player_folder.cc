#include "front_end/web/player_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "front_end/core/cp437.h"

namespace front_end {

namespace {

// The name under which a given file is kept: its last part, in CP437, never "." or "..".
std::string kept_name(std::string_view utf8_name) {
  const std::size_t slash = utf8_name.find_last_of("/\\");
  if (slash != std::string_view::npos) utf8_name.remove_prefix(slash + 1);
  std::string name = cp437_from_utf8(utf8_name);
  if (name.empty() || name == "." || name == "..") name = "rom";
  return name;
}

// Writes the whole file; false when any byte could not be written.
bool write_file(const std::string& path, const char* bytes, std::size_t size) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             &std::fclose);
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, size, file.get()) == size;
  return std::fflush(file.get()) == 0 && written;
}

}  // namespace

PlayerFolder::PlayerFolder(std::string path) : path_(std::move(path)) {
  ::mkdir(path_.c_str(), 0777);
}

std::string PlayerFolder::keep(std::string_view utf8_name, const char* bytes, std::size_t size) {
  if (!given_.empty()) ::unlink((path_ + "/" + utf8_from_cp437(given_)).c_str());
  given_.clear();
  const std::string name = kept_name(utf8_name);
  const std::string path = path_ + "/" + utf8_from_cp437(name);
  if (!write_file(path, bytes, size)) {
    ::unlink(path.c_str());
    return {};
  }
  given_ = name;
  return name;
}

}  // namespace front_end
