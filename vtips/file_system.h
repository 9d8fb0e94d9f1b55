// The tool's access to files, one implementation per operating system
// (posix/, windows/). Names are UTF-8; offsets and lengths are 64-bit.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

namespace vtips {

static_assert(sizeof(off_t) == 8, "offsets and lengths must hold files of 2 GiB and more");

/// The kinds of file that a name may lead to when it is opened for reading.
enum class FileKinds {
  kRegular,        ///< a regular file only
  kRegularOrPipe,  ///< a regular file, or a pipe that can be read once
};

/// Opens the named file as a binary stream in mode "rb", "r+b" or "wb"; nullptr
/// with errno set on failure, EISDIR for a folder in any mode. In "rb" and
/// "r+b" anything but the accepted kinds (a device, a pipe where only regular
/// files go) is refused with EINVAL before it is read, and before an open that
/// could wait for a writer or a line; a Windows device name in any mode.
FILE* open_file_stream(const char* filename, const char* mode,
                       FileKinds accepted = FileKinds::kRegular);

/// True when the stream's file is a regular file, which can be read again from any offset.
bool is_regular_file(FILE* stream);

/// Opens a new, empty temporary file for reading and writing, which vanishes
/// when it is closed or the program ends; nullptr with errno set on failure.
FILE* open_spool_file();

/// Stores the length of the stream's file in size; 0, or the errno of the failure.
int stream_file_size(FILE* stream, off_t* size);

/// Reads up to count bytes at offset of the stream's file, past the stream's
/// own buffer; the number read, 0 at the end of the file, -1 with errno set.
ptrdiff_t read_at(FILE* stream, void* buffer, size_t count, off_t offset);

/// Writes up to count bytes at offset of the stream's file, past the stream's
/// own buffer; the number written, -1 with errno set.
ptrdiff_t write_at(FILE* stream, const void* buffer, size_t count, off_t offset);

/// Sets the named file's length to exactly size bytes; 0 on success, else the errno.
int truncate(const char* filename, off_t size);

/// True when filename leads to the file open as stream, under whatever path.
bool names_open_file(const char* filename, FILE* stream);

/// True when both streams are open on one file, under whatever names.
bool same_open_file(FILE* first, FILE* second);

}  // namespace vtips
