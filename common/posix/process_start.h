// What both programs settle about their own process before they do anything
// else: standard streams that exist, and writes that fail instead of killing.
#pragma once

namespace common {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file opened
/// later takes a standard stream's number. False when that cannot be done.
bool open_closed_standard_streams();

/// Ignores SIGXFSZ: a write beyond the file-size limit fails (EFBIG) and is reported.
void ignore_file_size_signal();

/// Ignores SIGPIPE: a write to a pipe whose reader has gone fails (EPIPE) instead of ending
/// the process, so that a message nobody reads any more never stops the work half done.
void ignore_broken_pipe_signal();

}  // namespace common
