// The checksums' speed, and the work that the installer does with them:
//   checksums_bench rates                  MB/s of each kernel, in memory
//   checksums_bench search CRC32 FILE...   CRC-32 of each file, SHA-1 only when it is CRC32 (hex)
//   checksums_bench hash FILE              CRC-32 and SHA-1 of a file, read once
//   checksums_bench unzip ARCHIVE SIZE     streams the member of SIZE bytes out of ARCHIVE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/checksums/crc32.h"
#include "common/checksums/kernels.h"
#include "common/checksums/sha1.h"
#include "common/zip/member_reader.h"
#include "common/zip/zip_directory.h"
#include "common/zip/zlib_inflater.h"

namespace {

constexpr std::size_t kBlock = 64 * 1024;

// Seconds of the fastest of a few runs of `work` over the buffer.
template <typename Work>
double best_seconds(Work work) {
  double best = 1e9;
  for (int run = 0; run < 15; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

int rates() {
  std::vector<std::uint8_t> bytes(2 * 1024 * 1024);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const double megabytes = bytes.size() / 1e6;
  volatile std::uint32_t sink = 0;
  auto crc_rate = [&](common::Crc32Kernel kernel) {
    return megabytes / best_seconds([&] { sink = kernel(~0u, bytes.data(), bytes.size()); });
  };
  auto sha1_rate = [&](common::Sha1Kernel kernel) {
    std::uint32_t state[5] = {};
    return megabytes / best_seconds([&] { kernel(state, bytes.data(), bytes.size() / 64); });
  };
  std::printf("crc32 portable %.0f\n", crc_rate(&common::crc32_portable));
  if (common::crc32_accelerated()) {
    std::printf("crc32 accelerated %.0f\n", crc_rate(common::crc32_accelerated()));
  }
  std::printf("sha1 portable %.0f\n", sha1_rate(&common::sha1_portable));
  if (common::sha1_accelerated()) {
    std::printf("sha1 accelerated %.0f\n", sha1_rate(common::sha1_accelerated()));
  }
  return 0;
}

// Calls `use` with each block of the file; false when it cannot be read.
template <typename Use>
bool each_block(const char* path, std::vector<char>& block, Use use) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    use(block.data(), got);
  }
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

int search(std::uint32_t wanted, int count, char** paths) {
  std::vector<char> block(kBlock);
  int matches = 0;
  for (int i = 0; i < count; ++i) {
    common::Crc32 crc;
    if (!each_block(paths[i], block, [&](const char* p, std::size_t n) { crc.update(p, n); })) {
      return 1;
    }
    if (crc.value() != wanted) continue;
    common::Sha1 sha1;
    if (!each_block(paths[i], block, [&](const char* p, std::size_t n) { sha1.update(p, n); })) {
      return 1;
    }
    std::printf("%s %s\n", paths[i], common::hex_of(sha1.finish()).c_str());
    ++matches;
  }
  return matches > 0 ? 0 : 1;
}

int hash(const char* path) {
  std::vector<char> block(kBlock);
  common::Crc32 crc;
  common::Sha1 sha1;
  if (!each_block(path, block, [&](const char* p, std::size_t n) {
        crc.update(p, n);
        sha1.update(p, n);
      })) {
    return 1;
  }
  std::printf("%08X %s\n", crc.value(), common::hex_of(sha1.finish()).c_str());
  return 0;
}

// The bytes of a file in memory, as a byte source reads them.
class FileBytes final : public common::ByteSource {
 public:
  explicit FileBytes(const char* path) : file_(std::fopen(path, "rb")) {
    if (file_ != nullptr && std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  }
  ~FileBytes() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  std::uint64_t size() const override { return size_; }
  bool read_at(std::uint64_t offset, void* buffer, std::size_t count) override {
    return file_ != nullptr && std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(buffer, 1, count, file_) == count;
  }

 private:
  std::FILE* file_;
  std::uint64_t size_ = 0;
};

int unzip(const char* path, std::uint64_t size) {
  FileBytes source(path);
  const common::ZipDirectory directory = common::read_zip_directory(
      source, [size](std::uint64_t declared) { return declared == size; });
  if (directory.fault != common::ZipFault::kNone || directory.members.empty()) return 1;
  const std::unique_ptr<common::Inflater> inflater = common::make_zlib_inflater();
  common::MemberReader reader(source, directory.members[0], *inflater);
  std::vector<std::uint8_t> block(kBlock);
  common::Sha1 sha1;
  while (const std::size_t got = reader.read(block.data(), block.size()))
    sha1.update(block.data(), got);
  if (!reader.finished()) return 1;
  std::printf("%s\n", common::hex_of(sha1.finish()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "rates") == 0) return rates();
  if (argc >= 3 && std::strcmp(argv[1], "search") == 0) {
    return search(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16)), argc - 3,
                  argv + 3);
  }
  if (argc == 3 && std::strcmp(argv[1], "hash") == 0) return hash(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "unzip") == 0) {
    return unzip(argv[2], std::strtoull(argv[3], nullptr, 10));
  }
  std::fprintf(
      stderr,
      "usage: checksums_bench rates | search CRC32 FILE... | hash FILE | unzip ARCHIVE SIZE\n");
  return 2;
}
