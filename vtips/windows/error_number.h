// Windows' error codes told as the C library's errno values, whose texts the
// tool prints, as on every other system.
#pragma once

namespace vtips {

/// The errno value closest to a GetLastError() code; EIO when none fits.
int error_number_from_windows(unsigned long windows_error);

}  // namespace vtips
