#include "vtips/message_output.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace vtips {

void write_standard_error(const char* text, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    count -= static_cast<size_t>(n);
  }
}

long long monotonic_time_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace vtips
