// The digests that a release publishes beside its files but that no program of the installer
// needs: SHA-256 (SHA256SUMS, the release's record) and MD5 (as ROM databases list an image).
#pragma once

#include <string>
#include <string_view>

namespace release {

/// The SHA-256 of `bytes`, in lower-case hexadecimal.
std::string sha256_hex(std::string_view bytes);

/// The MD5 of `bytes`, in lower-case hexadecimal.
std::string md5_hex(std::string_view bytes);

/// `hex` in upper case, as ROM databases write their sums.
std::string upper_case(std::string hex);

}  // namespace release
