#include "front_end/core/interrupt_cleanup.h"

#include <signal.h>

#include <cstring>

namespace front_end {

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kLongestPath = 4095;

// A path is written whole before its slot is marked used, and unmarked before it changes.
struct Slot {
  char path[kLongestPath + 1];
  volatile sig_atomic_t used;
};
Slot slots[kSlots];

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(std::string_view path) {
  if (path.empty() || path.size() > kLongestPath) return;
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].used) continue;
    std::memcpy(slots[i].path, path.data(), path.size());
    slots[i].path[path.size()] = '\0';
    slots[i].used = 1;
    slot_ = i;
    return;
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ >= 0) slots[slot_].used = 0;
}

void remove_on_interrupt(PathRemover remove) noexcept {
  for (int i = kSlots - 1; i >= 0; --i) {
    if (slots[i].used) remove(slots[i].path);
  }
}

}  // namespace front_end
