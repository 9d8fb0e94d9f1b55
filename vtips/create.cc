#include "vtips/create.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <span>
#include <vector>

#include "vtips/block_encoder.h"
#include "vtips/byte_reader.h"
#include "vtips/difference_scan.h"
#include "vtips/file_system.h"
#include "vtips/messages.h"
#include "vtips/patch_output.h"
#include "vtips/stream.h"
#include "vtips/value_writer.h"

namespace vtips {

namespace {

// Record offsets have three bytes: nothing at or beyond 16 MB can be written.
constexpr off_t kOffsetLimit = ips::kOffsetLimit;

// The files compared, open for reading, with their names and their lengths as first measured.
struct Inputs {
  const char* target_filename = nullptr;
  Stream target_stream;
  off_t target_size = 0;
  const char* const* source_filename = nullptr;
  std::vector<Stream> source_streams;
  std::vector<off_t> source_size;
};

// A file that could not be read or written: its name and the errno.
struct FileFailure {
  const char* filename = nullptr;  // nullptr: no failure
  int error_number = 0;
};

// Opens the target, then every source in order; false after a reported failure.
bool open_inputs(unsigned source_nfiles, const char* const* source_filename,
                 const char* target_filename, Inputs& inputs) {
  inputs.target_filename = target_filename;
  inputs.source_filename = source_filename;
  inputs.target_stream = my_fopen(target_filename, "rb", &inputs.target_size);
  if (!inputs.target_stream) return false;
  for (unsigned i = 0; i < source_nfiles; ++i) {
    off_t size = 0;
    Stream stream = my_fopen(source_filename[i], "rb", &size);
    if (!stream) return false;
    inputs.source_streams.push_back(std::move(stream));
    inputs.source_size.push_back(size);
  }
  return true;
}

// Creating the patch with "wb" would empty the file before it is read when
// the patch's name leads to one of the compared files, under whatever path.
bool patch_would_replace_input(const char* patch_filename, const Inputs& inputs) {
  if (names_open_file(patch_filename, inputs.target_stream.get())) return true;
  return std::any_of(inputs.source_streams.begin(), inputs.source_streams.end(),
                     [patch_filename](const Stream& source) {
                       return names_open_file(patch_filename, source.get());
                     });
}

int report_failure_after_progress(const FileFailure& failure) {
  message("\n");
  report_file_error(failure.filename, failure.error_number);
  return 1;
}

// The first compared file whose reads failed: a failed read must never pass
// for the end of the file, which would put wrong records in the patch.
FileFailure read_failure(const Inputs& inputs, std::span<const ByteReader> source_file,
                         const ByteReader& target_file) {
  if (target_file.error_number() != 0) {
    return {inputs.target_filename, target_file.error_number()};
  }
  for (size_t i = 0; i < source_file.size(); ++i) {
    if (source_file[i].error_number() != 0) {
      return {inputs.source_filename[i], source_file[i].error_number()};
    }
  }
  return {};
}

// The line "%06lX %06lX\r" of a block's first offset and length, formatted
// by hand: there is one per block, and printf would cost more than the block.
void show_block_progress(off_t ofs, off_t length) {
  char line[40];
  char* end = put_hex(line, static_cast<unsigned long>(ofs), 6);
  *end++ = ' ';
  end = put_hex(end, static_cast<unsigned long>(length), 6);
  *end++ = '\r';
  progress_text({line, static_cast<size_t>(end - line)});
}

// Writes the records of every difference block below 16 MB; the failure of a
// read from a compared file or of a write to the patch, if any. Reads are
// checked after each step, before their bytes are trusted.
FileFailure write_blocks(FILE* patch_file, const char* patch_filename, Inputs& inputs,
                         std::vector<ByteReader>& source_file, ByteReader& target_file) {
  const off_t target_size = inputs.target_size;
  off_t ofs = 0;
  for (;;) {
    ofs = get_next_difference(ofs, source_file, inputs.source_size, target_file, target_size);
    FileFailure failure = read_failure(inputs, source_file, target_file);
    if (failure.filename != nullptr || ofs == target_size) return failure;
    if (ofs >= kOffsetLimit) {
      message("Attention: Les différences au delà de 16 Mo seront ignorées\n");
      return {};
    }
    const off_t ofs_end = get_difference_end(ofs, kSimilarLimit, source_file, inputs.source_size,
                                             target_file, target_size, kOffsetLimit);
    failure = read_failure(inputs, source_file, target_file);
    if (failure.filename != nullptr) return failure;
    show_block_progress(ofs, ofs_end - ofs);
    errno = 0;
    encode_patch_block(patch_file, target_file, ofs, ofs_end);
    if (const int error_number = stream_error(patch_file); error_number != 0) {
      return {patch_filename, error_number};
    }
    failure = read_failure(inputs, source_file, target_file);
    if (failure.filename != nullptr) return failure;
    ofs = ofs_end;
  }
}

// Everything after the header: the records, the end marker, the truncation
// length when a source is longer than the target, and the success message.
int write_patch_body(PatchOutput& patch_output, const char* patch_filename, Inputs& inputs) {
  ByteReader target_file(inputs.target_stream.get());
  std::vector<ByteReader> source_file;
  source_file.reserve(inputs.source_streams.size());
  for (const Stream& source : inputs.source_streams) source_file.emplace_back(source.get());

  FILE* const patch_file = patch_output.get();
  if (const FileFailure failure =
          write_blocks(patch_file, patch_filename, inputs, source_file, target_file);
      failure.filename != nullptr) {
    return report_failure_after_progress(failure);
  }
  writevalue(ips::kEndMarker, patch_file, ips::kOffsetWidth);
  const bool will_truncate =
      std::any_of(inputs.source_size.begin(), inputs.source_size.end(),
                  [&inputs](off_t size) { return size > inputs.target_size; });
  if (will_truncate) {
    if (inputs.target_size >= kOffsetLimit) {
      message("Attention: Impossible de tronquer au delà de 16 Mo\n");
    } else {
      writevalue(static_cast<long>(inputs.target_size), patch_file, ips::kOffsetWidth);
    }
  }
  if (const int error_number = patch_output.commit(); error_number != 0) {
    return report_failure_after_progress({patch_filename, error_number});
  }
  message("\nPatch crée avec succès !\n");
  return 0;
}

int create_with_inputs(const char* patch_filename, Inputs& inputs) {
  if (patch_would_replace_input(patch_filename, inputs)) {
    message("%s: le patch ne peut pas remplacer un des fichiers comparés\n", patch_filename);
    return 1;
  }
  // An earlier patch of that name stays as it was unless the new one is whole.
  PatchOutput patch_output(patch_filename);
  if (patch_output.get() == nullptr) return 1;
  message("Création de %s...\n", patch_filename);
  if (std::fwrite(ips::kHeader.data(), 1, ips::kHeader.size(), patch_output.get()) !=
      ips::kHeader.size()) {
    report_file_error(patch_filename, errno);
    return 1;
  }
  return write_patch_body(patch_output, patch_filename, inputs);
}

}  // namespace

int create_patch(const char* patch_filename, unsigned source_nfiles,
                 const char* const* source_filename, const char* target_filename) {
  try {
    Inputs inputs;
    inputs.source_streams.reserve(source_nfiles);
    inputs.source_size.reserve(source_nfiles);
    if (!open_inputs(source_nfiles, source_filename, target_filename, inputs)) return 1;
    return create_with_inputs(patch_filename, inputs);
  } catch (const std::bad_alloc&) {
    message("Hors de mémoire\n");
    return 1;
  }
}

}  // namespace vtips
