#include "vtips/stream.h"

#include <cerrno>

#include "vtips/file_system.h"
#include "vtips/messages.h"

namespace vtips {

namespace {
// Large enough that a byte-at-a-time loop makes few system calls.
constexpr size_t kStreamBufferSize = 128 * 1024;
}  // namespace

Stream buffered_stream(FILE* file) {
  Stream stream(file);
  if (!stream) return stream;
  // A C library may ignore the size when it is to allocate the buffer itself.
  stream.get_deleter().buffer = std::make_unique<char[]>(kStreamBufferSize);
  std::setvbuf(stream.get(), stream.get_deleter().buffer.get(), _IOFBF, kStreamBufferSize);
  return stream;
}

Stream my_fopen(const char* filename, const char* mode, off_t* size, FileKinds accepted) {
  Stream stream = buffered_stream(open_file_stream(filename, mode, accepted));
  if (!stream) {
    report_file_error(filename, errno);
    return stream;
  }
  if (size != nullptr) {
    if (const int error_number = stream_file_size(stream.get(), size); error_number != 0) {
      report_file_error(filename, error_number);
      stream.reset();
    }
  }
  return stream;
}

int stream_error(FILE* stream) {
  return std::ferror(stream) ? (errno != 0 ? errno : EIO) : 0;
}

int close_stream(Stream& stream) {
  if (!stream) return 0;
  const bool failed_before = std::ferror(stream.get()) != 0;
  const int saved_errno = errno;
  const int result = std::fclose(stream.release());
  if (result != 0) return errno != 0 ? errno : EIO;
  if (failed_before) return saved_errno != 0 ? saved_errno : EIO;
  return 0;
}

}  // namespace vtips
