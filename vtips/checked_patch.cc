/*
 * Opens a patch for applying and checks it whole before anything is written: the header is read
 * from the named stream, then every record is walked through a ByteReader, then the record stream
 * is set back to just past the header. A named stream that is not a regular file is first copied,
 * header included, into a spool file, and records() then returns the copy, so the walk and the
 * later apply both read the same bytes. Every failure is reported here, so callers only see false.
 */
#include "vtips/checked_patch.h"

#include <cerrno>
#include <memory>

#include "common/ips/patch_walk.h"
#include "vtips/byte_reader.h"
#include "vtips/file_system.h"
#include "vtips/messages.h"
#include "vtips/patch_sources.h"

namespace vtips {

namespace {

constexpr size_t kCopyBlockSize = 64 * 1024;

// Copies the header and the rest of the pipe into a temporary file, in blocks,
// so that the patch can be read a second time; false after a report.
bool copy_to_spool(const char* patch_filename, CheckedPatch& patch) {
  patch.copy = buffered_stream(open_spool_file());
  FILE* const copy = patch.copy.get();
  if (copy == nullptr) {
    report_file_error(patch_filename, errno);
    return false;
  }
  const std::unique_ptr<char[]> block(new char[kCopyBlockSize]);
  // Cleared so that a failed write or flush that leaves errno unset is reported as EIO below
  // rather than as a stale error.
  errno = 0;
  // The header was already consumed from the pipe, so it is written again to give the copy the
  // same offsets as the named patch.
  bool written =
      std::fwrite(ips::kHeader.data(), 1, ips::kHeader.size(), copy) == ips::kHeader.size();
  while (written) {
    const size_t count = std::fread(block.get(), 1, kCopyBlockSize, patch.named.get());
    if (count == 0) break;
    written = std::fwrite(block.get(), 1, count, copy) == count;
  }
  // A read failure on the named stream is reported in preference to any write failure, since it
  // was the first to occur.
  if (const int error_number = stream_error(patch.named.get()); error_number != 0) {
    report_file_error(patch_filename, error_number);
    return false;
  }
  if (!written || std::fflush(copy) != 0) {
    report_file_error(patch_filename, errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace

bool open_checked_patch(const char* patch_filename, CheckedPatch& patch) {
  patch.named = my_fopen(patch_filename, "rb", nullptr, FileKinds::kRegularOrPipe);
  if (!patch.named) return false;
  StreamSource named(patch.named.get());
  if (!ips::read_header(named)) {
    if (const int error_number = stream_error(patch.named.get()); error_number != 0) {
      report_file_error(patch_filename, error_number);
    } else {
      message("%s: Format de patch invalide\n", patch_filename);
    }
    return false;
  }
  // ByteReader reads with positioned reads, which a pipe cannot serve; only a regular file is read
  // in place.
  if (!is_regular_file(patch.named.get()) && !copy_to_spool(patch_filename, patch)) return false;

  ByteReader reader(patch.records());
  PositionedSource source(reader);
  // Up to three bytes may follow the end marker; more than that fails as kTrailingBytes.
  const ips::PatchWalk walk = ips::walk_patch(source, ips::TailRule::kAtMostThree);
  switch (walk.fault) {
    case ips::PatchFault::kNone:
      break;
    case ips::PatchFault::kNotAPatch:
      message("%s: Format de patch invalide\n", patch_filename);
      return false;
    case ips::PatchFault::kNoEndMarker:
    case ips::PatchFault::kCutRecordHead:
    case ips::PatchFault::kCutRecordData:
    case ips::PatchFault::kCutRun:
      message("%s: erreur indeterminée, procédure incomplète\n", patch_filename);
      return false;
    case ips::PatchFault::kTrailingBytes:
      message("%s: octets en trop après la marque de fin \"EOF\" (3 au plus)\n", patch_filename);
      return false;
    case ips::PatchFault::kReadFailed:
      report_file_error(patch_filename, walk.error_number);
      return false;
  }
  // The walk read past the stream's buffer: the stream starts over after the header.
  if (std::fseek(patch.records(), static_cast<long>(ips::kHeader.size()), SEEK_SET) != 0) {
    report_file_error(patch_filename, errno);
    return false;
  }
  return true;
}

}  // namespace vtips
