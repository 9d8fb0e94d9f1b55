// Conversions between the tool's UTF-8 texts and the UTF-16 of Windows' calls.
#pragma once

#include <string>
#include <string_view>

namespace vtips {

/// The UTF-16 form of UTF-8 text; invalid sequences become U+FFFD.
std::wstring wide_from_utf8(std::string_view text);

/// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

}  // namespace vtips
