// A SHA-1 of the system's own, for whole messages, where it has one that is
// faster than the kernels here: the page's browser (crypto.subtle). Each
// build links one of system_sha1_none.cc and browser_sha1.cc.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/checksums/sha1.h"

namespace common {

/// True when the system can digest a whole message with SHA-1 itself.
bool system_sha1_available();

/// The system's SHA-1 of `count` bytes into `digest`; false when it gave none.
bool system_sha1(const std::uint8_t* bytes, std::size_t count, Sha1Digest& digest);

}  // namespace common
