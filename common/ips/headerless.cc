#include "common/ips/headerless.h"

#include "common/ips/memory_source.h"
#include "common/ips/patch_walk.h"
#include "common/ips/patch_writer.h"
#include "common/ips/smallest_patch.h"

namespace ips {

namespace {

// Where a record that would begin at the end marker's offset begins instead.
constexpr std::uint32_t kBeforeEndMarker = record_start(kEndMarker);
// Where the rest of such a record begins once its first byte stands with the byte before.
constexpr std::uint32_t kAfterEndMarker = record_end(kEndMarker);

// Writes a record that would begin at the end marker's offset from the byte before it, with
// `before` (the translated image's byte there) in front of what the record writes.
void put_at_end_marker(PatchWriter& out, const Record& record, std::string_view data, char before) {
  const char value = static_cast<char>(record.run_value);
  if (!record.is_run() && record.size < kLargestSize) {
    out.regular(kBeforeEndMarker, std::string(1, before).append(data));
  } else if (record.is_run() && value == before && record.run_count < kLargestSize) {
    out.run(kBeforeEndMarker, record.run_count + 1, record.run_value);
  } else if (record.length() == 0) {
    out.regular(kBeforeEndMarker, std::string(1, before));
  } else {
    // Too long for one more byte, or a run of another byte: the byte before and the record's
    // first byte, then the rest from the offset after the end marker's.
    const char lead[] = {before, record.is_run() ? value : data[0]};
    out.regular(kBeforeEndMarker, std::string_view(lead, sizeof lead));
    if (!record.is_run()) {
      out.regular(kAfterEndMarker, data.substr(1));
    } else if (record.run_count > 1) {
      out.run(kAfterEndMarker, record.run_count - 1, record.run_value);
    }
  }
}

}  // namespace

std::optional<std::string> without_header(std::string_view patch, std::uint32_t header_length,
                                          std::string_view translated) {
  MemorySource check(patch);
  if (walk_patch(check, TailRule::kAtMostThree).fault != PatchFault::kNone) return std::nullopt;
  MemorySource source(patch);
  read_header(source);
  PatchWriter out;
  Record record;
  while (next_record(source, record) == Step::kRecord) {
    std::string_view data = record.is_run() ? std::string_view() : source.take(record.size);
    // Wholly inside the header (a run of 0 there too): nothing of it is left.
    if (record.end() <= header_length) continue;
    if (record.offset < header_length) {
      // Straddles the header's end: only its bytes from there on are left.
      const std::uint32_t cut = header_length - record.offset;
      record.offset = header_length;
      if (record.is_run()) {
        record.run_count -= cut;
      } else {
        data.remove_prefix(cut);
        record.size -= cut;
      }
    }
    record.offset -= header_length;
    if (record_start(record.offset) != record.offset) {
      const char before = kBeforeEndMarker < translated.size() ? translated[kBeforeEndMarker] : 0;
      put_at_end_marker(out, record, data, before);
    } else if (record.is_run()) {
      out.run(record.offset, record.run_count, record.run_value);
    } else {
      out.regular(record.offset, data);
    }
  }
  std::optional<std::uint32_t> truncation = read_tail(source, kOffsetWidth).truncation;
  if (truncation) *truncation = *truncation > header_length ? *truncation - header_length : 0;
  return std::move(out).finish(truncation);
}

std::optional<std::string> smallest_without_header(std::string_view patch,
                                                   std::uint32_t header_length,
                                                   std::string_view cartridge,
                                                   std::string_view translated) {
  std::optional<std::string> converted = without_header(patch, header_length, translated);
  if (!converted) return std::nullopt;
  std::optional<std::string> fresh = smallest_patch(cartridge, translated);
  return fresh && fresh->size() < converted->size() ? std::move(fresh) : std::move(converted);
}

}  // namespace ips
