#include "vtips/apply.h"

#include <algorithm>
#include <string_view>

#include "common/ips/record_reader.h"
#include "stream_bytes.h"
#include "vtips/checked_patch.h"
#include "vtips/file_system.h"
#include "vtips/messages.h"
#include "vtips/patch_sources.h"
#include "vtips/stream.h"
#include "vtips/target_writer.h"

namespace vtips {

namespace {

enum class Step { kNextRecord, kEndMarker, kPatchEnded, kPatchFailed, kTargetFailed };

// The line "<kind>%06lX %04lX\r" of a record, formatted by hand: there is one per record.
void show_record_progress(std::string_view kind, off_t ofs, long size) {
  char line[40];
  char* end = std::copy(kind.begin(), kind.end(), line);
  end = put_hex(end, static_cast<unsigned long>(ofs), 6);
  *end++ = ' ';
  end = put_hex(end, static_cast<unsigned long>(size), 4);
  *end++ = '\r';
  progress_text({line, static_cast<size_t>(end - line)});
}

// Writes the records to the target, byte by byte: the patch through its stream,
// the target through a writer that makes nearby records cheap.
class RecordApplier {
 public:
  RecordApplier(FILE* patch_file, FILE* target_file, off_t target_size)
      : patch_(patch_file), target_(target_file), target_size_(target_size) {}

  /// Applies records up to the end marker, the patch's end or a failed write.
  Step run() {
    Step step = Step::kNextRecord;
    while (step == Step::kNextRecord) step = apply_next_record();
    return step;
  }

  /// Writes out what is still buffered; false on failure.
  bool flush() { return target_.flush(); }

  /// The errno of the first failed read or write of the target.
  int error_number() const { return target_.error_number(); }

  /// The errno of the failed read that stopped the records, after kPatchFailed.
  int patch_error_number() const { return patch_error_number_; }

 private:
  // The patch gave no more bytes: it has ended, or a read failed, which must
  // not pass for its end.
  Step patch_stopped() {
    patch_error_number_ = stream_error(patch_.stream());
    return patch_error_number_ != 0 ? Step::kPatchFailed : Step::kPatchEnded;
  }

  Step apply_next_record() {
    ips::Record record;
    switch (ips::next_record(patch_, record)) {
      case ips::Step::kRecord:
        break;
      case ips::Step::kEndMarker:
        return Step::kEndMarker;
      case ips::Step::kEnded:
      case ips::Step::kCutHead:
      case ips::Step::kCutRun:
        return patch_stopped();
    }
    if (!position_at(record.offset)) return Step::kTargetFailed;
    if (record.is_run()) return write_run(record.offset, record.run_count, record.run_value);
    return copy_regular(record.offset, record.size);
  }

  // Seeks to ofs, or fills the gap from the end up to ofs with zero bytes.
  bool position_at(off_t ofs) {
    if (ofs <= target_size_) return target_.seek(ofs);
    if (!target_.seek(target_size_)) return false;
    for (; target_size_ < ofs; ++target_size_) {
      if (!target_.put(0)) return false;
    }
    return true;
  }

  void grow_to(off_t record_end) {
    if (record_end > target_size_) target_size_ = record_end;
  }

  Step copy_regular(off_t ofs, long len) {
    show_record_progress("regular  ", ofs, len);
    grow_to(ofs + len);
    for (long i = 0; i < len; ++i) {
      const int rchar = patch_.get();
      if (rchar == EOF) return patch_stopped();
      if (!target_.put(rchar)) return Step::kTargetFailed;
    }
    return Step::kNextRecord;
  }

  Step write_run(off_t ofs, long rlen, int rchar) {
    show_record_progress("Calcul      ", ofs, rlen);
    grow_to(ofs + rlen);
    for (long i = 0; i < rlen; ++i) {
      if (!target_.put(rchar)) return Step::kTargetFailed;
    }
    return Step::kNextRecord;
  }

  StreamSource patch_;
  TargetWriter target_;
  off_t target_size_;
  int patch_error_number_ = 0;
};

void report_target_failure(const char* target_filename, int error_number) {
  message("\n");
  report_file_error(target_filename, error_number);
}

// Reads the optional truncation length after the end marker and applies it.
int finish_after_end_marker(FILE* patch_file, const char* patch_filename,
                            const char* target_filename) {
  StreamSource patch(patch_file);
  const ips::Tail tail = ips::read_tail(patch, ips::kOffsetWidth);
  if (const int error_number = stream_error(patch_file); error_number != 0) {
    report_file_error(patch_filename, error_number);
    return 1;
  }
  if (tail.truncation) {
    progress("truncate %06lX     ", static_cast<unsigned long>(*tail.truncation));
    if (const int error_number = truncate(target_filename, *tail.truncation); error_number != 0) {
      report_target_failure(target_filename, error_number);
      return 1;
    }
  }
  message("\nPatch appliqué avec succès !\n");
  return 0;
}

}  // namespace

int apply_patch(const char* patch_filename, const char* target_filename) {
  // The whole patch is read once before the target is opened: a patch that is
  // not whole changes nothing.
  CheckedPatch patch;
  if (!open_checked_patch(patch_filename, patch)) return 1;
  off_t target_size = 0;
  Stream target_file = my_fopen(target_filename, "r+b", &target_size);
  if (!target_file) return 1;
  // Writing the patch into itself would read back its own writes.
  if (same_open_file(patch.named.get(), target_file.get())) {
    message("%s: le patch ne peut pas s'appliquer à lui-même (%s)\n", patch_filename,
            target_filename);
    return 1;
  }
  message("Application de %s...\n", patch_filename);

  FILE* const patch_file = patch.records();
  RecordApplier applier(patch_file, target_file.get(), target_size);
  Step end = applier.run();
  // The records before a break in the patch stay applied: their bytes must reach the file.
  if (end != Step::kTargetFailed && !applier.flush()) end = Step::kTargetFailed;
  if (end == Step::kTargetFailed) {
    report_target_failure(target_filename, applier.error_number());
    return 1;
  }
  if (end == Step::kPatchEnded || end == Step::kPatchFailed) {
    if (end == Step::kPatchFailed) {
      report_file_error(patch_filename, applier.patch_error_number());
    } else {
      message("%s: erreur indeterminée, procédure incomplète\n", patch_filename);
    }
    if (const int error_number = close_stream(target_file); error_number != 0) {
      report_target_failure(target_filename, error_number);
    }
    return 1;
  }
  if (const int error_number = close_stream(target_file); error_number != 0) {
    report_target_failure(target_filename, error_number);
    return 1;
  }
  return finish_after_end_marker(patch_file, patch_filename, target_filename);
}

}  // namespace vtips
