/*
 * Writes and reads the record's text: a signature line, a comment line, then one "SHA256 SIZE
 * NAME" line per item in the order given. parse_record requires the signature as the first line,
 * skips later lines that begin with '#', and passes every other line to parse_line. parse_line
 * checks for 64 lower-case hex digits, a decimal size and a name that is_item_path accepts. One
 * bad line rejects the whole record, so a partly valid list is never returned.
 */
#include "distribution/release/release_record.h"

#include <charconv>

namespace release {

namespace {

// Text whose first line differs from this is not a record.
constexpr std::string_view kSignature = "zozez-release-items 1";
constexpr std::string_view kComment =
    "# Les fichiers que tools/release.sh a publiés dans ce dossier, les seuls qu'il y remplace "
    "ou retire : ne modifiez pas ce fichier.";
// A SHA-256 digest is 32 bytes, written as two hex digits each.
constexpr std::size_t kSha256HexLength = 64;

// Upper-case digits fail, so a hash written as "AB…" makes its line and the whole record invalid.
bool is_lower_hex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// "SHA256 SIZE NAME".
std::optional<RecordedItem> parse_line(std::string_view line) {
  // Needs at least the hash and its space. For example, "<64 hex> 1024 docs/readme.txt" gives size
  // 1024 and name "docs/readme.txt".
  if (line.size() < kSha256HexLength + 1 || line[kSha256HexLength] != ' ') return std::nullopt;
  RecordedItem item;
  item.sha256 = line.substr(0, kSha256HexLength);
  if (!is_lower_hex(item.sha256)) return std::nullopt;
  line.remove_prefix(kSha256HexLength + 1);
  // from_chars into an unsigned type accepts no sign, and a size past 2^64-1 fails with
  // result_out_of_range.
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), item.size);
  // Rejects a line with no digits, one that ends after the size (no name), or one whose size is
  // followed by anything but a space.
  if (error != std::errc() || end == line.data() || end == line.data() + line.size() ||
      *end != ' ') {
    return std::nullopt;
  }
  item.name =
      std::string_view(end + 1, static_cast<std::size_t>(line.data() + line.size() - end - 1));
  if (!is_item_path(item.name)) return std::nullopt;
  return item;
}

}  // namespace

std::string format_record(const std::vector<RecordedItem>& items) {
  std::string text = std::string(kSignature) + "\n" + std::string(kComment) + "\n";
  for (const RecordedItem& item : items) {
    text += item.sha256 + " " + std::to_string(item.size) + " " + item.name + "\n";
  }
  return text;
}

std::optional<std::vector<RecordedItem>> parse_record(std::string_view text) {
  std::vector<RecordedItem> items;
  bool signed_record = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a record ends with its last line
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // Only the first line is compared with the signature. An empty line after it is not skipped:
    // it reaches parse_line and rejects the record.
    if (!signed_record) {
      if (line != kSignature) return std::nullopt;
      signed_record = true;
    } else if (line.empty() || line[0] != '#') {
      std::optional<RecordedItem> item = parse_line(line);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
    }
  }
  // Empty text has no signature, so it is not a record.
  if (!signed_record) return std::nullopt;
  return items;
}

// Bytes from 0x80 up pass, so UTF-8 names are kept. Splitting on '/' rejects "/a" (an empty first
// part), "a/" (an empty last part), "a//b" and "a/../b".
bool is_item_path(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('/', start);
    const std::string_view part =
        name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace release
