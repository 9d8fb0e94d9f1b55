/*
 * Implements the portable test helpers: a temporary folder with a random unique name that is
 * removed with its contents, a current-folder switch that is undone on destruction, and byte-exact
 * file reads and writes. Every file helper builds its path through utf8_path, so names with
 * accents reach the file system as the same characters on each platform. Errors go through
 * ADD_FAILURE, which marks the test failed but lets it continue, so callers still get a value
 * back, such as an empty or zero-filled string.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace test_support {

TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  // Up to 100 random names are tried; create_directory returns false when the name is taken, so a
  // clash just moves on to another name, and path_ stays empty only if every attempt fails.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "zozez-test-%08x", static_cast<unsigned>(random()));
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) path_ = (base / name).string();
  }
  if (path_.empty()) ADD_FAILURE() << "cannot create a temporary folder";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

// The TempDir base is built first, so the folder exists before the switch; on destruction this
// class restores previous_ before the base removes the folder.
CurrentFolder::CurrentFolder() : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path());
}

CurrentFolder::~CurrentFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

std::filesystem::path utf8_path(const std::string& path) {
  // Viewing the bytes as char8_t makes the path decode them as UTF-8 rather than in the platform's
  // narrow encoding.
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(utf8_path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

bool file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(utf8_path(path), error);
}

void write_at(const std::string& path, off_t offset, const std::string& bytes) {
  // Opening with in|out does not create or truncate, so the file must already exist and its other
  // bytes are kept.
  std::fstream out(utf8_path(path), std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write at " << offset << " in " << path;
}

std::string read_at(const std::string& path, off_t offset, size_t count) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  in.seekg(offset);
  // The string is returned at full length even after a short read; the unread tail stays zero
  // bytes.
  std::string out(count, '\0');
  in.read(out.data(), static_cast<std::streamsize>(count));
  if (!in) ADD_FAILURE() << "cannot read " << count << " bytes at " << offset << " of " << path;
  return out;
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  // Only the low 8 bits of each value are kept, so 0x150 gives the same byte as 0x50.
  for (const int value : values) out.push_back(static_cast<char>(value));
  return out;
}

}  // namespace test_support
