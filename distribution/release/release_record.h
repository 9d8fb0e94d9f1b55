// The release's record of the items it published in a release folder, written there with each
// release: the one list of files that a release may replace or remove there. Nothing else in
// the folder (a SHA256SUMS included) is ever read as a list of files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace release {

/// The record's file in the release folder: hidden, and named so that no group takes it for
/// one of its own files.
inline constexpr std::string_view kRecordName = ".zozez-release-items";

/// One published file as the record knows it.
struct RecordedItem {
  std::string name;    ///< its path in the release folder, "/" between folder and file
  std::uint64_t size;  ///< its length
  std::string sha256;  ///< its SHA-256, lower-case hexadecimal
};

/// The record's text for these items.
std::string format_record(const std::vector<RecordedItem>& items);

/// The items of a record's text; nothing when the text is not a record, or names a file
/// outside the folder.
std::optional<std::vector<RecordedItem>> parse_record(std::string_view text);

/// True for a name that stays inside the folder: relative, "/" between non-empty parts, none of
/// them "." or "..", no control character.
bool is_item_path(std::string_view name);

}  // namespace release
