// The front end's CP437 texts as the UTF-16 of Windows' calls.
#pragma once

#include <string>
#include <string_view>

#include "common/windows/wide_text.h"

namespace front_end {

using common::utf8_from_wide;
using common::wide_from_utf8;

/// UTF-16 from CP437 bytes, each byte as its glyph (a file name, a command line).
std::wstring wide_from_cp437(std::string_view cp437);

}  // namespace front_end
