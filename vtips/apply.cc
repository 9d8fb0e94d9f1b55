#include "vtips/apply.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "vtips/format.h"
#include "vtips/messages.h"
#include "vtips/stream.h"

namespace vtips {

namespace {

enum class Step { kNextRecord, kEndMarker, kPatchEnded, kTargetFailed };

bool has_patch_header(FILE* patch_file) {
  for (int i = 0; i < kPatchHeaderLength; ++i) {
    if (getc_unlocked(patch_file) != kPatchHeader[i]) return false;
  }
  return true;
}

// Writes the records to the target, byte by byte through the streams. The
// target's stream position is tracked so that records that follow each other
// cost no seek (a seek flushes the stream's buffer).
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

  int error_number() const { return error_number_; }

 private:
  Step apply_next_record() {
    const long ofs = readvalue(patch_, kOffsetWidth);
    if (ofs == -1) return Step::kPatchEnded;
    if (ofs == kEndMarker) return Step::kEndMarker;
    const long len = readvalue(patch_, kSizeWidth);
    if (len == -1) return Step::kPatchEnded;
    if (len != 0) {
      if (const Step step = position_at(ofs); step != Step::kNextRecord) return step;
      return copy_regular(ofs, len);
    }
    const long rlen = readvalue(patch_, kSizeWidth);
    if (rlen == -1) return Step::kPatchEnded;
    const int rchar = getc_unlocked(patch_);
    if (rchar == EOF) return Step::kPatchEnded;
    if (const Step step = position_at(ofs); step != Step::kNextRecord) return step;
    return write_run(ofs, rlen, rchar);
  }

  Step target_failed() {
    error_number_ = errno != 0 ? errno : EIO;
    return Step::kTargetFailed;
  }

  // Seeks to ofs, or fills the gap up to ofs with zero bytes past the end.
  Step position_at(off_t ofs) {
    if (ofs <= target_size_) {
      if (position_ != ofs && fseeko(target_, ofs, SEEK_SET) != 0) return target_failed();
      position_ = ofs;
      return Step::kNextRecord;
    }
    if (position_ != target_size_ && fseeko(target_, 0, SEEK_END) != 0) return target_failed();
    while (target_size_ < ofs) {
      if (putc_unlocked(0, target_) == EOF) return target_failed();
      ++target_size_;
    }
    position_ = ofs;
    return Step::kNextRecord;
  }

  void advance_to(off_t record_end) {
    position_ = record_end;
    if (record_end > target_size_) target_size_ = record_end;
  }

  Step copy_regular(off_t ofs, long len) {
    progress("regular  %06lX %04lX\r", static_cast<long>(ofs), len);
    advance_to(ofs + len);
    for (long i = 0; i < len; ++i) {
      const int rchar = getc_unlocked(patch_);
      if (rchar == EOF) return Step::kPatchEnded;
      if (putc_unlocked(rchar, target_) == EOF) return target_failed();
    }
    return Step::kNextRecord;
  }

  Step write_run(off_t ofs, long rlen, int rchar) {
    progress("Calcul      %06lX %04lX\r", static_cast<long>(ofs), rlen);
    advance_to(ofs + rlen);
    for (long i = 0; i < rlen; ++i) {
      if (putc_unlocked(rchar, target_) == EOF) return target_failed();
    }
    return Step::kNextRecord;
  }

  FILE* patch_;
  FILE* target_;
  off_t target_size_;
  off_t position_ = 0;
  int error_number_ = 0;
};

void report_target_failure(const char* target_filename, int error_number) {
  message("\n");
  report_file_error(target_filename, error_number);
}

// Reads the optional truncation length after the end marker and applies it.
int finish_after_end_marker(FILE* patch_file, const char* target_filename) {
  const long length = readvalue(patch_file, kOffsetWidth);
  if (length != -1) {
    progress("truncate %06lX     ", length);
    if (const int error_number = truncate(target_filename, length); error_number != 0) {
      report_target_failure(target_filename, error_number);
      return 1;
    }
  }
  message("\nPatch appliqué avec succès !\n");
  return 0;
}

}  // namespace

int truncate(const char* filename, off_t size) {
  const int fd = ::open(filename, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error_number = 0;
  if (::ftruncate(fd, size) != 0) error_number = errno;
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
  return error_number;
}

int apply_patch(const char* patch_filename, const char* target_filename) {
  Stream patch_file = my_fopen(patch_filename, "rb", nullptr);
  if (!patch_file) return 1;
  if (!has_patch_header(patch_file.get())) {
    message("%s: Format de patch invalide\n", patch_filename);
    return 1;
  }
  off_t target_size = 0;
  Stream target_file = my_fopen(target_filename, "r+b", &target_size);
  if (!target_file) return 1;
  message("Application de %s...\n", patch_filename);

  errno = 0;
  RecordApplier applier(patch_file.get(), target_file.get(), target_size);
  const Step end = applier.run();
  if (end == Step::kTargetFailed) {
    report_target_failure(target_filename, applier.error_number());
    return 1;
  }
  if (end == Step::kPatchEnded) {
    message("%s: erreur indeterminée, procédure incomplète\n", patch_filename);
    // The records before the break stay applied; their bytes must reach the file.
    if (const int error_number = close_stream(target_file); error_number != 0) {
      report_target_failure(target_filename, error_number);
    }
    return 1;
  }
  if (const int error_number = close_stream(target_file); error_number != 0) {
    report_target_failure(target_filename, error_number);
    return 1;
  }
  return finish_after_end_marker(patch_file.get(), target_filename);
}

}  // namespace vtips
