#include "front_end/core/interrupt_cleanup.h"

#include <signal.h>

#include <cstring>

namespace front_end {

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kLongestName = 63;

// A name is written whole before its slot is marked used, and unmarked before it changes.
struct Slot {
  char name[kLongestName + 1];
  volatile sig_atomic_t used;
};
Slot slots[kSlots];

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return;
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].used) continue;
    std::memcpy(slots[i].name, name.data(), name.size());
    slots[i].name[name.size()] = '\0';
    slots[i].used = 1;
    slot_ = i;
    return;
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ >= 0) slots[slot_].used = 0;
}

void remove_files_on_interrupt(FileRemover remove) noexcept {
  for (Slot& slot : slots) {
    if (slot.used) remove(slot.name);
  }
}

}  // namespace front_end
