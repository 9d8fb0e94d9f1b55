#include "front_end/windows/wide_text.h"

#include "front_end/core/cp437.h"

namespace front_end {

std::wstring wide_from_cp437(std::string_view cp437) {
  return wide_from_utf8(utf8_from_cp437(cp437));
}

}  // namespace front_end
