#include "common/bps/bps_encoder.h"

#include <cstdint>

#include "common/bps/bps_format.h"
#include "common/checksums/crc32.h"

namespace bps {

namespace {

// Fewer unchanged bytes than this stay inside the new bytes around them: a SourceRead between
// two TargetReads costs two commands, more than a few bytes of data.
constexpr std::size_t kShortestSourceRead = 4;
// Fewer equal new bytes than this stay plain data: a copy costs a command and an offset.
constexpr std::size_t kShortestRun = 8;

// Writes the target's actions in order, keeping TargetCopy's own reading offset.
class ActionWriter {
 public:
  ActionWriter(std::string& out, std::string_view target) : out_(out), target_(target) {}

  // The next `length` bytes from the source at the same offset.
  void source_read(std::size_t length) {
    flush_new_bytes();
    command(kSourceRead, length);
    written_ += length;
    new_from_ = written_;
  }

  // The next byte is new: it waits, with those after it, for one TargetRead.
  void new_byte() { ++written_; }

  // The next `length` bytes repeat the byte just written.
  void repeat_last(std::size_t length) {
    flush_new_bytes();
    command(kTargetCopy, length);
    const std::size_t from = written_ - 1;
    // Offsets are relative to where the previous TargetCopy stopped reading.
    const bool backwards = from < copy_from_;
    const std::uint64_t distance = backwards ? copy_from_ - from : from - copy_from_;
    append_number(out_, distance << 1 | (backwards ? 1 : 0));
    copy_from_ = from + length;
    written_ += length;
    new_from_ = written_;
  }

  // Ends the actions.
  void finish() { flush_new_bytes(); }

 private:
  void command(Action action, std::size_t length) {
    append_number(out_, static_cast<std::uint64_t>(length - 1) << 2 | action);
  }

  void flush_new_bytes() {
    if (new_from_ == written_) return;
    command(kTargetRead, written_ - new_from_);
    out_.append(target_.substr(new_from_, written_ - new_from_));
    new_from_ = written_;
  }

  std::string& out_;
  std::string_view target_;
  std::size_t written_ = 0;    // target bytes that the actions so far give
  std::size_t new_from_ = 0;   // the first new byte not yet in a TargetRead
  std::size_t copy_from_ = 0;  // where TargetCopy reads next
};

// How many bytes from `at` the target has as the source has them.
std::size_t unchanged_from(std::string_view source, std::string_view target, std::size_t at) {
  std::size_t end = at;
  while (end < source.size() && end < target.size() && source[end] == target[end]) ++end;
  return end - at;
}

// How many bytes from `at` equal the byte there.
std::size_t run_from(std::string_view target, std::size_t at) {
  std::size_t end = at + 1;
  while (end < target.size() && target[end] == target[at]) ++end;
  return end - at;
}

}  // namespace

std::string encode(std::string_view source, std::string_view target) {
  std::string out(kSignature);
  append_number(out, source.size());
  append_number(out, target.size());
  append_number(out, 0);  // no metadata
  ActionWriter actions(out, target);
  std::size_t at = 0;
  while (at < target.size()) {
    if (const std::size_t unchanged = unchanged_from(source, target, at);
        unchanged >= kShortestSourceRead) {
      actions.source_read(unchanged);
      at += unchanged;
    } else if (const std::size_t run = run_from(target, at); run >= kShortestRun) {
      actions.new_byte();
      actions.repeat_last(run - 1);
      at += run;
    } else {
      actions.new_byte();
      ++at;
    }
  }
  actions.finish();
  append_crc32(out, common::crc32_of(source));
  append_crc32(out, common::crc32_of(target));
  append_crc32(out, common::crc32_of(out));
  return out;
}

}  // namespace bps
