// Conversions between UTF-8 and the UTF-16 of Windows' calls, for both programs.
#pragma once

#include <string>
#include <string_view>

namespace common {

/// The UTF-16 form of UTF-8 text; invalid sequences become U+FFFD.
std::wstring wide_from_utf8(std::string_view utf8);

/// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string utf8_from_wide(std::wstring_view wide);

}  // namespace common
