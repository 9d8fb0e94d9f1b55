#include "vtips/create.h"

#include "vtips/messages.h"

namespace vtips {

// Placeholder until patch creation lands.
int create_patch(const char*, unsigned, const char* const*, const char*) {
  message("Hors de mémoire\n");
  return 1;
}

}  // namespace vtips
