#include "front_end/core/interrupt_cleanup.h"

#include <atomic>
#include <cstring>

namespace front_end {

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kLongestPath = 4095;

// Only the program's own thread changes a slot: its version is odd while it does. A reader on
// another thread copies the slot and keeps the copy only when the version was even and the same
// before and after; a signal handler on the program's thread finds a slot either whole or odd.
struct Slot {
  char path[kLongestPath + 1];
  std::atomic<bool> used;
  std::atomic<unsigned> version;
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "a signal handler reads the slots");
Slot slots[kSlots];

// Makes a change to a slot, with its version odd meanwhile.
template <typename Change>
void change_slot(Slot& slot, const Change& change) {
  slot.version.fetch_add(1, std::memory_order_acq_rel);
  change();
  slot.version.fetch_add(1, std::memory_order_release);
}

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(std::string_view path) {
  if (path.empty() || path.size() > kLongestPath) return;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    if (slot.used.load(std::memory_order_relaxed)) continue;
    change_slot(slot, [&] {
      std::memcpy(slot.path, path.data(), path.size());
      slot.path[path.size()] = '\0';
      slot.used.store(true, std::memory_order_relaxed);
    });
    slot_ = i;
    return;
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ < 0) return;
  Slot& slot = slots[slot_];
  change_slot(slot, [&] { slot.used.store(false, std::memory_order_relaxed); });
}

bool remove_on_interrupt(PathRemover remove) noexcept {
  bool all_gone = true;
  char path[kLongestPath + 1];
  for (int i = kSlots - 1; i >= 0; --i) {
    Slot& slot = slots[i];
    const unsigned before = slot.version.load(std::memory_order_acquire);
    if (before % 2 != 0) {
      all_gone = false;  // changing now: the next try sees it whole
      continue;
    }
    if (!slot.used.load(std::memory_order_relaxed)) continue;
    std::memcpy(path, slot.path, sizeof path);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.version.load(std::memory_order_relaxed) != before) {
      all_gone = false;
      continue;
    }
    if (!remove(path)) all_gone = false;
  }
  return all_gone;
}

}  // namespace front_end
