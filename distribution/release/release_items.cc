#include "distribution/release/release_items.h"

namespace release {

std::vector<ReleaseItem> release_items(const ReleasePlan& plan) {
  std::vector<ReleaseItem> items = {{"linux/zozez.exe", ItemRole::kLinuxInstaller},
                                    {"windows/zozez.exe", ItemRole::kWindowsInstaller},
                                    {"zozez.html", ItemRole::kPage},
                                    {"zozez.ips", ItemRole::kPatch}};
  if (plan.has_image()) {
    items.push_back({plan.emulator_name() + ".bps", ItemRole::kEmulatorBps});
    items.push_back({plan.emulator_name() + ".ips", ItemRole::kEmulatorIps});
  }
  items.push_back({"SHA256SUMS", ItemRole::kSums});
  items.push_back({"LISEZMOI.txt", ItemRole::kNote});
  return items;
}

bool is_summed(const ReleaseItem& item) {
  return item.role != ItemRole::kSums && item.role != ItemRole::kNote;
}

}  // namespace release
