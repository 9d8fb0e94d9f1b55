#include "vtips/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vtips {

namespace {

constexpr long kProgressIntervalNs = 50'000'000;
long long last_flush_ns = 0;

long long now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void flush_now() {
  std::fflush(stderr);
  last_flush_ns = now_ns();
}

}  // namespace

void setup_message_stream() {
  static char buffer[16 * 1024];
  std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
  last_flush_ns = now_ns();
}

void message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  flush_now();
}

void progress(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  if (now_ns() - last_flush_ns >= kProgressIntervalNs) flush_now();
}

void progress_text(std::string_view text) {
  fwrite_unlocked(text.data(), 1, text.size(), stderr);
  if (now_ns() - last_flush_ns >= kProgressIntervalNs) flush_now();
}

void report_file_error(const char* filename, int error_number) {
  message("%s: %s\n", filename, std::strerror(error_number));
}

}  // namespace vtips
