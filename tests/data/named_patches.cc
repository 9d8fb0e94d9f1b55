/*
 * Builds, once, a table of sample patches, each with a name, its bytes, the verdict that applying
 * it to the sixteen-byte target gives, and the fault and position the parser should report. The
 * verdict is a status, the printed output and the resulting image. applied() wraps per-record
 * progress lines between a start and a success message, refused() pairs an error message with the
 * unchanged target, and put() builds the expected images. named_patches() builds the table on
 * first use, and named_patch() looks one up by name.
 */
#include "tests/data/named_patches.h"

#include <algorithm>
#include <stdexcept>

#include "tests/vtips/patch_builder.h"

namespace test_data {

namespace {

using ips::PatchFault;
using vtips_test::PatchBuilder;

// Every applied verdict's output opens with this line and closes with the success message below,
// with the record progress in between.
const std::string kApplying = "Application de p.ips...\n";
const std::string kSuccess = "\nPatch appliqué avec succès !\n";

// Refused before the target is touched.
ApplyVerdict refused(const std::string& why) {
  // Status 1, the message, and the target as it was, kSixteen, since a refusal writes nothing.
  return {1, why, kSixteen};
}
// The three refusal messages: a cut patch, bytes that are not a patch, and more than three bytes
// after "EOF".
const std::string kIncomplete = "p.ips: erreur indeterminée, procédure incomplète\n";
const std::string kInvalid = "p.ips: Format de patch invalide\n";
const std::string kTrailing = "p.ips: octets en trop après la marque de fin \"EOF\" (3 au plus)\n";

// Status 0, with progress lines between the opening and success messages; result is the whole
// image after patching.
ApplyVerdict applied(const std::string& progress, const std::string& result) {
  return {0, kApplying + progress + kSuccess, result};
}

std::string zeros(std::size_t count) {
  return std::string(count, '\0');
}

// kSixteen with `bytes` put at `offset`, zero-filled up to it.
std::string put(std::string target, std::size_t offset, const std::string& bytes) {
  // Grows the target with zeros when the bytes end past it: put(kSixteen, 0x100, "Z") first makes
  // 257 bytes, zeros from 16 to 255, then writes Z at 256; within the target it only overwrites.
  if (target.size() < offset + bytes.size()) target.resize(offset + bytes.size(), '\0');
  target.replace(offset, bytes.size(), bytes);
  return target;
}

// A regular record at 5 (8 bytes) and a run record at 13 (8 bytes); "EOF" would stand at 21.
std::string two_records() {
  // Regular record: 3 + 2 + 3 bytes; run record: 3 offset + 2 zero size + 2 count + 1 value.
  // Faults after these records point at 21, or at 24 past "EOF".
  return PatchBuilder().regular(0x10, "\x01\x02\x03").run(0x100, 0x20, 0xFF).bytes();
}
// Each progress line names the record kind, its offset in six hex digits and its size or count in
// four, and ends in a carriage return.
const std::string kTwoRecordsProgress = "regular  000010 0003\rCalcul      000100 0020\r";
// Bytes 0x10 to 0x12 set, then 0x20 bytes of 0xFF from 0x100, with the zeros between them coming
// from put's growth.
std::string two_records_result() {
  return put(put(kSixteen, 0x10, "\x01\x02\x03"), 0x100, std::string(0x20, '\xFF'));
}

// A one-record patch as a transfer pads it after its end marker.
std::string padded(char byte, std::size_t to) {
  // Header 5, record 6, "EOF" 3: the patch is 14 bytes before padding, so its fault is reported at
  // 14.
  std::string patch = PatchBuilder().regular(2, "A").end_marker().bytes();
  // Pads with `byte` up to `to` bytes in all; 84 gives 70 trailing bytes, far past the three a
  // truncation may use.
  patch.resize(to, byte);
  return patch;
}

std::vector<NamedPatch> make_named_patches() {
  // The trailing 00 02 00 is a truncation to 0x200: the expected image has zeros from 0x13 up to
  // the run at 0x100, then from the run's end at 0x120 on to 512 bytes.
  const std::string example = two_records() + "EOF" + std::string("\x00\x02\x00", 3);
  // The last pair is the fault and a number: the record count when there is no fault, otherwise
  // the position where the fault begins, such as 0 for a non-patch or 5 for a record cut right
  // after the header.
  std::vector<NamedPatch> patches = {
      // Whole patches, applied.
      {"example",
       example,
       applied(kTwoRecordsProgress + "truncate 000200     ", put(kSixteen, 0x10, "\x01\x02\x03")
                                                                 .append(zeros(0x100 - 0x13))
                                                                 .append(0x20, '\xFF')
                                                                 .append(zeros(0x200 - 0x120))),
       {PatchFault::kNone, 2}},
      {"two_records",
       two_records() + "EOF",
       applied(kTwoRecordsProgress, two_records_result()),
       {PatchFault::kNone, 2}},
      {"header_and_end_marker", "PATCHEOF", applied("", kSixteen), {PatchFault::kNone, 0}},
      {"data_that_reads_eof",
       PatchBuilder().regular(7, "EOF").end_marker().bytes(),
       applied("regular  000007 0003\r", "0123456EOFabcdef"),
       {PatchFault::kNone, 1}},
      {"record_at_454f45",
       PatchBuilder().regular(0x454F45, "ab").end_marker().bytes(),
       applied("regular  454F45 0002\r", put(kSixteen, 0x454F45, "ab")),
       {PatchFault::kNone, 1}},
      {"truncation_to_zero",
       PatchBuilder().end_marker().number(0, 3).bytes(),
       applied("truncate 000000     ", ""),
       {PatchFault::kNone, 0}},
      {"truncation_three_bytes",
       PatchBuilder().regular(2, "A").end_marker().number(4, 3).bytes(),
       applied("regular  000002 0001\rtruncate 000004     ", "01A3"),
       {PatchFault::kNone, 1}},
      {"record_at_the_end_appends",
       PatchBuilder().regular(16, "XY").end_marker().bytes(),
       applied("regular  000010 0002\r", kSixteen + "XY"),
       {PatchFault::kNone, 1}},
      {"record_beyond_the_end_fills",
       PatchBuilder().regular(0x100, "Z").end_marker().bytes(),
       applied("regular  000100 0001\r", kSixteen + zeros(240) + "Z"),
       {PatchFault::kNone, 1}},
      {"run_of_zero_beyond_the_end_fills",
       PatchBuilder().run(0x20, 0, 0xAA).end_marker().bytes(),
       applied("Calcul      000020 0000\r", kSixteen + zeros(16)),
       {PatchFault::kNone, 1}},
      {"fill_and_run_of_zero",
       PatchBuilder().run(0x40, 0, 0xAA).regular(0x80, "zz").end_marker().bytes(),
       applied("Calcul      000040 0000\rregular  000080 0002\r", put(kSixteen, 0x80, "zz")),
       {PatchFault::kNone, 2}},
      {"run_of_one",
       PatchBuilder().run(3, 1, 'R').end_marker().bytes(),
       applied("Calcul      000003 0001\r", "012R456789abcdef"),
       {PatchFault::kNone, 1}},
      {"overlapping_records_the_later_wins",
       PatchBuilder().regular(2, "AAAA").run(4, 3, 'B').regular(1, "C").end_marker().bytes(),
       applied("regular  000002 0004\rCalcul      000004 0003\rregular  000001 0001\r",
               "0CAABBB789abcdef"),
       {PatchFault::kNone, 3}},
      {"records_out_of_order",
       PatchBuilder().regular(10, "K").regular(0, "L").end_marker().bytes(),
       applied("regular  00000A 0001\rregular  000000 0001\r", "L123456789Kbcdef"),
       {PatchFault::kNone, 2}},
      // One or two bytes after the end marker are ignored by the tool; a release ships neither.
      {"one_byte_after_the_end_marker",
       two_records() + "EOF" + "x",
       applied(kTwoRecordsProgress, two_records_result()),
       {PatchFault::kTrailingBytes, 24}},
      {"two_bytes_after_the_end_marker",
       two_records() + "EOF" + "xy",
       applied(kTwoRecordsProgress, two_records_result()),
       {PatchFault::kTrailingBytes, 24}},
      // Four bytes or more after the end marker: refused by both.
      {"four_bytes_after_the_end_marker",
       PatchBuilder().end_marker().raw(std::string("\x00\x00\x04\x7F", 4)).bytes(),
       refused(kTrailing),
       {PatchFault::kTrailingBytes, 8}},
      {"bytes_after_the_truncation_length",
       two_records() + "EOF" + "xyz" + "!",
       refused(kTrailing),
       {PatchFault::kTrailingBytes, 24}},
      {"records_after_the_end_marker",
       PatchBuilder().regular(0, "A").end_marker().regular(0x10, "B").end_marker().bytes(),
       refused(kTrailing),
       {PatchFault::kTrailingBytes, 14}},
      {"zero_padding", padded('\0', 84), refused(kTrailing), {PatchFault::kTrailingBytes, 14}},
      {"block_padding", padded('\x1A', 128), refused(kTrailing), {PatchFault::kTrailingBytes, 14}},
      // Cut patches: nothing is applied.
      {"header_only", "PATCH", refused(kIncomplete), {PatchFault::kNoEndMarker, 5}},
      {"no_end_marker",
       PatchBuilder().regular(0, "Q").bytes(),
       refused(kIncomplete),
       {PatchFault::kNoEndMarker, 11}},
      {"ends_between_records", two_records(), refused(kIncomplete), {PatchFault::kNoEndMarker, 21}},
      {"cut_in_an_offset",
       PatchBuilder().raw(std::string("\x00\x01", 2)).bytes(),
       refused(kIncomplete),
       {PatchFault::kCutRecordHead, 5}},
      {"cut_in_an_end_marker", "PATCHEO", refused(kIncomplete), {PatchFault::kCutRecordHead, 5}},
      {"cut_in_a_size",
       two_records() + std::string("\x00\x01\x00\x00", 4),
       refused(kIncomplete),
       {PatchFault::kCutRecordHead, 21}},
      {"cut_in_data",
       PatchBuilder().number(0x20, 3).number(4, 2).raw("ab").bytes(),
       refused(kIncomplete),
       {PatchFault::kCutRecordData, 5}},
      {"cut_after_a_record_head",
       PatchBuilder().number(0x20, 3).number(1, 2).bytes(),
       refused(kIncomplete),
       {PatchFault::kCutRecordData, 5}},
      {"cut_in_a_run_count",
       two_records() + std::string("\x00\x01\x00\x00\x00\x00", 6),
       refused(kIncomplete),
       {PatchFault::kCutRun, 21}},
      {"cut_before_a_run_value",
       PatchBuilder().regular(0, "Q").number(0x100, 3).number(0, 2).number(5, 2).bytes(),
       refused(kIncomplete),
       {PatchFault::kCutRun, 11}},
      // Not patches.
      {"empty", "", refused(kInvalid), {PatchFault::kNotAPatch, 0}},
      {"shorter_than_a_header", "PAT", refused(kInvalid), {PatchFault::kNotAPatch, 0}},
      {"lower_case_header", "patchEOF", refused(kInvalid), {PatchFault::kNotAPatch, 0}},
      {"a_program",
       std::string("\x7F"
                   "ELF\x02\x01\x01",
                   7),
       refused(kInvalid),
       {PatchFault::kNotAPatch, 0}},
  };
  return patches;
}

}  // namespace

const std::vector<NamedPatch>& named_patches() {
  // A function-local static, built on the first call; C++ makes that build happen once even with
  // concurrent callers, and the references handed out stay valid to the program's end.
  static const std::vector<NamedPatch> patches = make_named_patches();
  return patches;
}

const NamedPatch& named_patch(const std::string& name) {
  const auto& patches = named_patches();
  // A linear search that returns the first patch of that name.
  const auto found = std::find_if(patches.begin(), patches.end(),
                                  [&](const NamedPatch& patch) { return patch.name == name; });
  // An unknown name throws rather than returning a dummy, so a misspelt name fails the test that
  // asked for it.
  if (found == patches.end()) throw std::out_of_range("no named patch " + name);
  return *found;
}

}  // namespace test_data
