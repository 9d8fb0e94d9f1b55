// Text between the front end's CP437 and UTF-8 and the UTF-16 of Windows.
#pragma once

#include <string>
#include <string_view>

namespace front_end {

/// UTF-16 from UTF-8.
std::wstring wide_from_utf8(std::string_view utf8);

/// UTF-8 from UTF-16.
std::string utf8_from_wide(std::wstring_view wide);

/// UTF-16 from CP437 bytes, each byte as its glyph (a file name, a command line).
std::wstring wide_from_cp437(std::string_view cp437);

}  // namespace front_end
