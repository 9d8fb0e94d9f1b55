// getrandom, which the C library of Emscripten 3.1.6 declares but lacks: the
// page's random bytes come from the browser's crypto, through getentropy.
#include <stddef.h>  // before sys/random.h, which needs size_t
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
  // getentropy gives at most 256 bytes a call.
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (size_t done = 0; done < length;) {
    const size_t part = std::min<size_t>(256, length - done);
    if (getentropy(bytes + done, part) != 0) return -1;
    done += part;
  }
  return static_cast<ssize_t>(length);
}
