/*
 * Reads files whole through stdio, and writes them through a ".partial" file that is renamed onto
 * the path once complete. Whatever stood at the path is removed first, so a failed write leaves no
 * file there rather than a stale one. Every failure comes back as "path: system message".
 */
#include "distribution/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace distribution {

namespace {

namespace fs = std::filesystem;

// Closes the file on every early return. write_and_close releases it to check fclose's own result.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string system_error(const std::string& path, int error_number) {
  return path + ": " + std::strerror(error_number);
}

std::string system_error(const std::string& path, const std::error_code& code) {
  return path + ": " + code.message();
}

// Writes and closes the file, so that an error that only a late flush shows is seen.
bool write_and_close(File file, const std::string& bytes) {
  // errno is saved because fclose may overwrite it, and a failed write is the error reported. When
  // only the close fails, fclose's errno stays.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  const int saved = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written) errno = saved;
  return written && closed;
}

}  // namespace

bool read_whole_file(const std::string& path, std::string& bytes, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = system_error(path, errno);
    return false;
  }
  bytes.clear();
  // On a read error, `bytes` keeps what was read before the error.
  char buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  if (std::ferror(file.get())) {
    error = system_error(path, errno);
    return false;
  }
  return true;
}

bool remove_output(const std::string& path, std::string& error) {
  std::error_code code;
  // remove() takes a link away, never what it points to.
  fs::remove(path, code);
  if (!code) return true;
  error = system_error(path, code);
  return false;
}

bool write_file_atomically(const std::string& path, const std::string& bytes, FileMode mode,
                           std::string& error) {
  // fs::remove on a missing path reports no error, so a first write goes on.
  if (!remove_output(path, error)) return false;
  const std::string temporary = path + ".partial";
  // Clears a leftover temporary: "out/zozez.ips" uses "out/zozez.ips.partial".
  if (!remove_output(temporary, error)) return false;
  File file(std::fopen(temporary.c_str(), "wb"));
  if (!file) {
    error = system_error(temporary, errno);
    return false;
  }
  if (!write_and_close(std::move(file), bytes)) {
    error = system_error(temporary, errno);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  std::error_code code;
  if (mode == FileMode::kExecutable) {
    // perm_options::add keeps the file's existing bits and adds execute for all.
    fs::permissions(temporary,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, code);
  }
  // The rename happens only if the permissions step gave no error, and a failure in either step
  // removes the temporary.
  if (!code) fs::rename(temporary, path, code);
  if (code) {
    error = system_error(path, code);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace distribution
