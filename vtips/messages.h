// Everything the tool says goes to standard error, in UTF-8.
#pragma once

#include <string_view>

namespace vtips {

/// Starts the message buffer, so that progress lines cost no system call each.
void setup_message_stream();

/// Writes out whatever is still buffered; called before the program ends.
void flush_messages();

/// Writes a message line (the format ends it with a line feed) and shows it at once.
[[gnu::format(printf, 1, 2)]] void message(const char* format, ...);

/// Writes a progress line ending in a carriage return; shown at most every few
/// hundredths of a second, so that fast runs are not slowed by the terminal.
[[gnu::format(printf, 1, 2)]] void progress(const char* format, ...);

/// Writes an already formatted progress line, flushed as progress() does; for
/// lines so frequent that formatting them would cost more than the work.
void progress_text(std::string_view text);

/// Writes value in upper-case hexadecimal, zero-filled to at least `digits` digits (at most
/// 16), as "%0*lX" would; returns the end. Progress lines come by the thousand, and printf
/// would cost more than the record they describe.
char* put_hex(char* out, unsigned long value, int digits);

/// Reports a file failure as "<filename>: <system error text>".
void report_file_error(const char* filename, int error_number);

}  // namespace vtips
