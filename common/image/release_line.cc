/*
 * Writes and parses a release line. The piece starts with a 16-byte magic and a 4-byte table
 * length, followed by a table and then the add-on and update patches that the table's places point
 * into. The table holds the version, the ROM name, the add-ons, the checksums of every add-on
 * combination, the earlier versions and the known dumps. Writer and Reader share one encoding.
 * release_line_table_length reads the head to learn how much table there is, and read_release_line
 * then checks the table and bounds every place by the piece's length.
 */
#include "common/image/release_line.h"

#include <algorithm>
#include <cstring>

namespace common {

namespace {

constexpr char kMagic[16] = {'Z', 'O', 'Z', 'E', 'Z', '-',  'L',  'I',
                             'N', 'E', '-', 'v', '1', '\0', '\0', '\0'};
// The head is the magic followed by the 4-byte table length.
static_assert(sizeof kMagic + 4 == kReleaseLineHead);

// Numbers are stored least significant byte first; a text as its 16-bit length and its bytes.
class Writer {
 public:
  void number(std::uint64_t value, unsigned width) {
    // Only the low `width` bytes are written: 0x1234 with width 2 gives 0x34 then 0x12.
    for (unsigned i = 0; i < width; ++i) bytes_ += static_cast<char>(value >> (8 * i));
  }
  void text(std::string_view text) {
    number(text.size(), 2);
    bytes_ += text;
  }
  void raw(std::string_view bytes) { bytes_ += bytes; }
  void sums(const Checksums& sums) {
    number(static_cast<std::uint64_t>(sums.length), 8);
    number(sums.crc32, 4);
    // A set of checksums takes 32 bytes: an 8-byte length, a 4-byte CRC-32 and the 20 raw SHA-1
    // bytes.
    raw({reinterpret_cast<const char*>(sums.sha1.data()), sums.sha1.size()});
  }
  void place(const PatchPlace& place) {
    number(place.offset, 8);
    number(place.length, 8);
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads what Writer wrote; once a read runs past the end, every later one fails too.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool number(unsigned width, std::uint64_t& value) {
    if (!take(width)) return false;
    value = 0;
    for (unsigned i = 0; i < width; ++i) {
      value |= std::uint64_t{static_cast<unsigned char>(taken_[i])} << (8 * i);
    }
    return true;
  }
  bool text(std::string& text) {
    std::uint64_t length = 0;
    if (!number(2, length) || !take(static_cast<std::size_t>(length))) return false;
    // taken_ only views the input, so the text is copied out.
    text = std::string(taken_);
    return true;
  }
  bool raw(std::size_t count, std::string& bytes) {
    if (!take(count)) return false;
    bytes = std::string(taken_);
    return true;
  }
  bool sums(Checksums& sums) {
    std::uint64_t length = 0, crc32 = 0;
    if (!number(8, length) || !number(4, crc32) || !take(sums.sha1.size())) return false;
    std::memcpy(sums.sha1.data(), taken_.data(), sums.sha1.size());
    sums.length = static_cast<std::int64_t>(length);
    sums.crc32 = static_cast<std::uint32_t>(crc32);
    return true;
  }
  bool place(PatchPlace& place) { return number(8, place.offset) && number(8, place.length); }
  bool at_end() const { return !failed_ && bytes_.empty(); }

 private:
  bool take(std::size_t count) {
    // failed_ is never cleared, so a request that would fit still fails after an earlier overrun.
    if (failed_ || count > bytes_.size()) {
      failed_ = true;
      return false;
    }
    taken_ = bytes_.substr(0, count);
    bytes_.remove_prefix(count);
    return true;
  }

  std::string_view bytes_;
  std::string_view taken_;
  bool failed_ = false;
};

void write_table(Writer& out, const ReleaseLine& line) {
  out.text(line.version);
  out.text(line.rom_name);
  // The add-on and earlier-version counts are one byte wide, and the combination and dump counts
  // four.
  out.number(line.add_ons.size(), 1);
  for (const AddOn& add_on : line.add_ons) {
    out.text(add_on.label);
    out.place(add_on.patch);
  }
  out.number(line.combinations.size(), 4);
  for (const Checksums& sums : line.combinations) out.sums(sums);
  out.number(line.earlier.size(), 1);
  for (const EarlierVersion& earlier : line.earlier) {
    out.text(earlier.version);
    out.raw(earlier.header);
    out.sums(earlier.data);
    out.place(earlier.update);
  }
  out.number(line.known_dumps.size(), 4);
  for (const KnownDump& dump : line.known_dumps) {
    out.text(dump.name);
    out.number(dump.crc32, 4);
  }
}

bool inside(const PatchPlace& place, std::uint64_t piece_length) {
  // The length is compared with the room left after the offset, so offset + length cannot wrap.
  // Example: offset 10 and length 5 in a 12-byte piece fails, because 5 > 2.
  return place.offset <= piece_length && place.length <= piece_length - place.offset;
}

}  // namespace

std::string release_line_piece(ReleaseLine line, const std::vector<std::string>& add_on_patches,
                               const std::vector<std::string>& update_patches) {
  // An empty line gives an empty piece, and read_release_line reads an empty table back as an
  // empty line.
  if (line.empty()) return {};
  // The table's length does not depend on the places it holds: it is measured once with them
  // unset, and the patches follow it in order.
  Writer measure;
  write_table(measure, line);
  // Example: with a table of 300 bytes, the first patch starts at 20 + 300 = 320, and each later
  // patch starts where the previous one ends.
  std::uint64_t at = kReleaseLineHead + measure.bytes().size();
  for (std::size_t i = 0; i < line.add_ons.size(); ++i) {
    // at throws std::out_of_range when there are fewer patches than add-ons.
    line.add_ons[i].patch = {at, add_on_patches.at(i).size()};
    at += add_on_patches[i].size();
  }
  for (std::size_t i = 0; i < line.earlier.size(); ++i) {
    line.earlier[i].update = {at, update_patches.at(i).size()};
    at += update_patches[i].size();
  }
  Writer out;
  out.raw({kMagic, sizeof kMagic});
  // The stored length includes the 20-byte head, so it is the offset where the patches begin.
  out.number(kReleaseLineHead + measure.bytes().size(), 4);
  write_table(out, line);
  for (const std::string& patch : add_on_patches) out.raw(patch);
  for (const std::string& patch : update_patches) out.raw(patch);
  return std::move(out.bytes());
}

std::optional<std::uint64_t> release_line_table_length(std::string_view head) {
  if (head.size() < kReleaseLineHead ||
      head.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
    return std::nullopt;
  }
  std::uint64_t length = 0;
  // The head holds at least 20 bytes, so 4 bytes always remain after the magic for this read.
  Reader(head.substr(sizeof kMagic)).number(4, length);
  // Rejecting a length below the head keeps table.substr(kReleaseLineHead) in range later.
  if (length < kReleaseLineHead) return std::nullopt;
  return length;
}

std::optional<ReleaseLine> read_release_line(std::string_view table, std::uint64_t piece_length) {
  ReleaseLine line;
  if (table.empty()) return line;
  const std::optional<std::uint64_t> length = release_line_table_length(table);
  // The table must be exactly its declared length and must fit inside the piece.
  if (!length || *length != table.size() || *length > piece_length) return std::nullopt;
  Reader in(table.substr(kReleaseLineHead));
  std::uint64_t count = 0;
  if (!in.text(line.version) || !in.text(line.rom_name) || !in.number(1, count) ||
      count > kMostAddOns) {
    return std::nullopt;
  }
  line.add_ons.resize(static_cast<std::size_t>(count));
  for (AddOn& add_on : line.add_ons) {
    if (!in.text(add_on.label) || !in.place(add_on.patch) || !inside(add_on.patch, piece_length)) {
      return std::nullopt;
    }
  }
  // One result for each combination, the plain translation's among them.
  if (!in.number(4, count) || count != (std::uint64_t{1} << line.add_ons.size())) {
    return std::nullopt;
  }
  line.combinations.resize(static_cast<std::size_t>(count));
  for (Checksums& sums : line.combinations) {
    if (!in.sums(sums)) return std::nullopt;
  }
  if (!in.number(1, count)) return std::nullopt;
  line.earlier.resize(static_cast<std::size_t>(count));
  for (EarlierVersion& earlier : line.earlier) {
    if (!in.text(earlier.version) || !in.raw(kCopierHeaderLength, earlier.header) ||
        !in.sums(earlier.data) || !in.place(earlier.update) ||
        !inside(earlier.update, piece_length)) {
      return std::nullopt;
    }
  }
  // Each dump takes at least 6 bytes, so a count above the table's size could never be read.
  // Bounding it also stops resize from allocating for such a count.
  if (!in.number(4, count) || count > table.size()) return std::nullopt;
  line.known_dumps.resize(static_cast<std::size_t>(count));
  for (KnownDump& dump : line.known_dumps) {
    std::uint64_t crc32 = 0;
    if (!in.text(dump.name) || !in.number(4, crc32)) return std::nullopt;
    dump.crc32 = static_cast<std::uint32_t>(crc32);
  }
  // Any bytes left over after the dumps reject the table.
  if (!in.at_end()) return std::nullopt;
  return line;
}

bool same_checksums(const Checksums& a, const Checksums& b) {
  return a.length == b.length && a.crc32 == b.crc32 && a.sha1 == b.sha1;
}

}  // namespace common
