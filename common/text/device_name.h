// The names that Windows gives to devices in every folder: a file of such a name cannot be
// made, and opening one opens the device.
#pragma once

#include <string_view>

namespace common {

/// True when the file name (one name, without its folder) leads to a device on Windows: a
/// reserved name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$) in any letter
/// case, with or without an extension or a colon after it ("con.old", "COM1:"), blanks before
/// those dropped ("NUL .txt"). In UTF-8.
bool is_device_file_name(std::string_view name);

/// The same for a name in UTF-16 (Windows' own file names).
bool is_device_file_name(std::wstring_view name);

}  // namespace common
