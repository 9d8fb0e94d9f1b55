// The page's SHA-1: the browser's crypto.subtle.digest, through the page's
// script (front_end/page/page.js), which the program waits for asleep
// (Asyncify). Where the script offers no digest (a page served over plain
// HTTP has no crypto.subtle), or in a program that runs without the page
// (the build's own programs under Node.js), the kernels hash as elsewhere.
#include <emscripten.h>

#include "common/checksums/system_sha1.h"

namespace common {

namespace {

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, page_has_sha1, (), {
  return Module.page && Module.page.sha1Available && Module.page.sha1Available() ? 1 : 0;
});

EM_ASYNC_JS(int, page_sha1, (const std::uint8_t* bytes, int count, std::uint8_t* digest), {
  try {
    HEAPU8.set(await Module.page.sha1(HEAPU8.subarray(bytes, bytes + count)), digest);
    return 1;
  } catch (error) {
    return 0;
  }
});
// clang-format on

}  // namespace

bool system_sha1_available() {
  static const bool available = page_has_sha1() != 0;
  return available;
}

bool system_sha1(const std::uint8_t* bytes, std::size_t count, Sha1Digest& digest) {
  return page_sha1(bytes, static_cast<int>(count), digest.data()) != 0;
}

}  // namespace common
