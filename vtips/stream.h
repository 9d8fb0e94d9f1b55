// Buffered file streams owned by RAII handles, and the tool's file opener.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>

#include "vtips/file_system.h"

namespace vtips {

/// Closes the stream; owns the stream's buffer, which must outlive it.
struct StreamCloser {
  std::unique_ptr<char[]> buffer;
  void operator()(FILE* f) const { std::fclose(f); }
};

/// A stream that is closed when the handle goes away, unless closed before.
using Stream = std::unique_ptr<FILE, StreamCloser>;

/// Opens filename in mode with a large buffer; on failure reports
/// "<filename>: <system error>" and returns an empty handle. When size is
/// given it receives the file's length and the stream is left at offset 0.
/// Reading, only the accepted kinds of file are opened (open_file_stream).
Stream my_fopen(const char* filename, const char* mode, off_t* size,
                FileKinds accepted = FileKinds::kRegular);

/// Takes an open stream (or nullptr) into a handle and gives it a large buffer.
Stream buffered_stream(FILE* stream);

/// Closes the stream; returns 0, or the errno of a failed flush or close.
int close_stream(Stream& stream);

/// The errno of a failed read or write on the stream (EIO when none was set), or 0 when none
/// failed: a stream that has only ended gives 0.
int stream_error(FILE* stream);

}  // namespace vtips
