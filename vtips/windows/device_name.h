// Names that Windows gives to devices in every folder.
#pragma once

#include <string_view>

namespace vtips {

/// True when the name leads to a device rather than a file: a reserved name
/// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$) in any
/// letter case, in any folder, with or without an extension, or a name in the
/// device namespace \\.\ (other than a drive path).
bool is_device_name(std::wstring_view name);

}  // namespace vtips
