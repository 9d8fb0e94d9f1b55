/*
 * Reads a patch's bytes back into a list of records, each with a one-line text, so that test
 * expectations can compare readable strings. Cursor walks the bytes once, and parse_patch drives
 * it in this order: the "PATCH" header, then records, then everything after the end marker. Each
 * record is a 3-byte big-endian offset and a 2-byte size. A zero size instead means a run: a
 * 2-byte count and one value byte, expanded into data. If any field is cut short, parsing stops
 * there, the records found so far are kept, and valid stays false.
 */
#include "tests/vtips/create/patch_records.h"

#include <cstdio>

namespace vtips_test {

namespace {

// Holds the bytes by reference, so the string must outlive the cursor. Each read checks the
// remaining length first and fails without moving the position. For example, number(3) reads 01 02
// 03 as 0x010203.
class Cursor {
 public:
  explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
  bool number(size_t width, long& value) {
    if (pos_ + width > bytes_.size()) return false;
    value = 0;
    for (size_t i = 0; i < width; ++i)
      value = value * 256 + static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }
  bool take(size_t count, std::string& out) {
    if (pos_ + count > bytes_.size()) return false;
    out = bytes_.substr(pos_, count);
    pos_ += count;
    return true;
  }
  std::string rest() const { return bytes_.substr(pos_); }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::string regular(long offset, long size) {
  char text[64];
  std::snprintf(text, sizeof text, "regular %lX+%ld", offset, size);
  return text;
}

std::string run(long offset, long count, int value) {
  char text[64];
  std::snprintf(text, sizeof text, "run %lX+%ld x%02X", offset, count, value);
  return text;
}

ParsedPatch parse_patch(const std::string& patch) {
  ParsedPatch parsed;
  Cursor cursor(patch);
  std::string header;
  // A missing or wrong header returns with no records and valid false.
  if (!cursor.take(5, header) || header != "PATCH") return parsed;
  for (;;) {
    PatchRecord record;
    long size = 0;
    if (!cursor.number(3, record.offset)) return parsed;
    // The offset 0x454F46 is the three bytes "EOF". It ends the record list, so no record can
    // start at that offset.
    if (record.offset == 0x454F46) break;
    if (!cursor.number(2, size)) return parsed;
    if (size != 0) {
      if (!cursor.take(static_cast<size_t>(size), record.data)) return parsed;
      record.length = size;
      record.text = regular(record.offset, size);
    } else {
      long value = 0;
      if (!cursor.number(2, record.length) || !cursor.number(1, value)) return parsed;
      record.is_run = true;
      record.data = std::string(static_cast<size_t>(record.length), static_cast<char>(value));
      record.text = run(record.offset, record.length, static_cast<int>(value));
    }
    parsed.records.push_back(record);
  }
  parsed.after_end = cursor.rest();
  parsed.valid = true;
  return parsed;
}

std::vector<std::string> record_texts(const ParsedPatch& patch) {
  std::vector<std::string> texts;
  for (const PatchRecord& record : patch.records) texts.push_back(record.text);
  return texts;
}

}  // namespace vtips_test
