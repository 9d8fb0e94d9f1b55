// Builds IPS patch bytes record by record, for readable test cases.
#pragma once

#include <string>

namespace vtips_test {

/// Appends patch fields in order; raw() allows malformed patches.
class PatchBuilder {
 public:
  PatchBuilder() : bytes_("PATCH") {}

  PatchBuilder& regular(long offset, const std::string& data) {
    number(offset, 3);
    number(static_cast<long>(data.size()), 2);
    bytes_ += data;
    return *this;
  }
  PatchBuilder& run(long offset, long count, int value) {
    number(offset, 3);
    number(0, 2);
    number(count, 2);
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  PatchBuilder& end_marker() {
    bytes_ += "EOF";
    return *this;
  }
  PatchBuilder& number(long value, int width) {
    for (int i = width - 1; i >= 0; --i)
      bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  PatchBuilder& raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace vtips_test
