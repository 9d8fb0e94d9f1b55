// Feeds arbitrary bytes to the patch reader as a patch file and applies it to a
// small target. Files live in memory (memfd), reached by /proc paths. Run it
// with -close_fd_mask=2 (tools/fuzz.sh does): the tool reports every patch on standard error.
// A patch that fails must leave the target as it was: writes to memory do not
// fail, so every failure is the patch's, found before the target is touched.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "vtips/apply.h"

namespace {

struct MemoryFile {
  explicit MemoryFile(const char* name) : fd(memfd_create(name, 0)) {}
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd); }
  void reset(const uint8_t* data, size_t size, off_t length) const {
    ftruncate(fd, 0);
    pwrite(fd, data, size, 0);
    ftruncate(fd, length);
  }
  off_t size() const { return lseek(fd, 0, SEEK_END); }
  // True when the file holds exactly `bytes` at its start and nothing but a
  // hole from the next page on: what reset() left, so nothing was written since.
  bool holds_only(const uint8_t* bytes, size_t count) const {
    uint8_t start[64] = {};
    if (count > sizeof start || pread(fd, start, count, 0) != static_cast<ssize_t>(count)) {
      return false;
    }
    const off_t page = sysconf(_SC_PAGESIZE);
    return std::memcmp(start, bytes, count) == 0 &&
           (size() <= page || (lseek(fd, page, SEEK_DATA) < 0 && errno == ENXIO));
  }
  int fd;
};

const uint8_t kTarget[] = "0123456789abcdef0123456789abcdef";
// Records address 24 bits and write at most 65,535 bytes: nothing reaches past this.
constexpr off_t kHighestEnd = 0xFFFFFF + 0xFFFF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const MemoryFile patch("patch");
  static const MemoryFile target("target");
  patch.reset(data, size, static_cast<off_t>(size));
  // Zero fills up to random 24-bit offsets are slow byte by byte; odd-length
  // patches go to a (sparse) target that already reaches every offset.
  const off_t target_length = size % 2 == 1 ? kHighestEnd : sizeof kTarget - 1;
  target.reset(kTarget, sizeof kTarget - 1, target_length);
  const int result = vtips::apply_patch(patch.path().c_str(), target.path().c_str());
  if (result != 0 && result != 1) __builtin_trap();
  if (result == 1 &&
      (target.size() != target_length || !target.holds_only(kTarget, sizeof kTarget - 1))) {
    __builtin_trap();
  }
  if (target.size() > kHighestEnd) __builtin_trap();
  return 0;
}
