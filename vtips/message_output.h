// Where the tool's messages go, one implementation per operating system.
#pragma once

#include <cstddef>

namespace vtips {

/// Writes UTF-8 text to standard error as the system shows it; text that
/// cannot be written is lost, never written elsewhere.
void write_standard_error(const char* text, size_t count);

/// A monotonic clock in nanoseconds, cheap enough to read for every progress line.
long long monotonic_time_ns();

}  // namespace vtips
