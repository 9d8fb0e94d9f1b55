// Reading a created patch back as a list of records, for readable expectations.
#pragma once

#include <string>
#include <vector>

namespace vtips_test {

/// One record of a patch, as "regular OFFSET+SIZE" or "run OFFSET+COUNT xVV"
/// (hexadecimal offset and value, decimal size), so that failures read well.
struct PatchRecord {
  std::string text;  ///< the record as above
  long offset = 0;   ///< first offset written
  long length = 0;   ///< bytes written
  bool is_run = false;
  std::string data;  ///< a regular record's bytes
};

/// What a patch holds after its header.
struct ParsedPatch {
  bool valid = false;  ///< header, records and end marker all present
  std::vector<PatchRecord> records;
  std::string after_end;  ///< bytes after the end marker
};

/// Parses a whole patch file's bytes.
ParsedPatch parse_patch(const std::string& patch);

/// The texts of the records, in order.
std::vector<std::string> record_texts(const ParsedPatch& patch);

/// "regular OFFSET+SIZE" for expectations.
std::string regular(long offset, long size);

/// "run OFFSET+COUNT xVV" for expectations.
std::string run(long offset, long count, int value);

}  // namespace vtips_test
