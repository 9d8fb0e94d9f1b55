// A patch held in memory as a byte source for the record reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ips {

/// Reads bytes held in memory; a read never fails.
class MemorySource {
 public:
  /// Reads `bytes` from their first byte on.
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

  /// The next byte (0 to 255), or -1 at the end.
  int get() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : -1; }

  /// Moves past `count` bytes; false, at the end, when fewer are left.
  bool skip(std::uint64_t count) {
    if (count > bytes_.size() - at_) {
      at_ = bytes_.size();
      return false;
    }
    at_ += static_cast<std::size_t>(count);
    return true;
  }

  /// The next `count` bytes (fewer at the end), moving past them.
  std::string_view take(std::size_t count) {
    const std::string_view taken = bytes_.substr(at_, count);
    at_ += taken.size();
    return taken;
  }

  /// The offset of the next byte.
  std::uint64_t position() const { return at_; }

  /// Always 0: memory is never misread.
  int error_number() const { return 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace ips
