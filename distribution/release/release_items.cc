/*
 * Lists, in one fixed order, the items a release publishes and names them from the plan. The
 * emulator patches, update BPS and add-on BPS appear only when the plan has an image. is_summed
 * tells which items SHA256SUMS covers.
 */
#include "distribution/release/release_items.h"

namespace release {

std::string update_bps_name(const ReleasePlan& plan, std::size_t earlier) {
  // With emulator name "X", earlier version "1.0" and version "1.1", the name is "X (1.0 vers
  // 1.1).bps". at() throws for an index out of range.
  return plan.emulator_name() + " (" + plan.previous.at(earlier).name + " vers " + plan.version +
         ").bps";
}

std::string add_on_bps_name(const ReleasePlan& plan, std::size_t add_on) {
  // The option is shown from 1: add-on 0 gives "X (option 1).bps".
  return plan.emulator_name() + " (option " + std::to_string(add_on + 1) + ").bps";
}

std::vector<ReleaseItem> release_items(const ReleasePlan& plan) {
  std::vector<ReleaseItem> items = {{"linux/zozez.exe", ItemRole::kLinuxInstaller},
                                    {"windows/zozez.exe", ItemRole::kWindowsInstaller},
                                    {"zozez.html", ItemRole::kPage},
                                    {"zozez.ips", ItemRole::kPatch}};
  if (plan.has_image()) {
    items.push_back({plan.emulator_name() + ".bps", ItemRole::kEmulatorBps});
    items.push_back({plan.emulator_name() + ".ips", ItemRole::kEmulatorIps});
    for (std::size_t i = 0; i < plan.previous.size(); ++i) {
      // The index is stored so later steps know which earlier version or add-on the item belongs
      // to.
      items.push_back({update_bps_name(plan, i), ItemRole::kUpdateBps, i});
    }
    for (std::size_t i = 0; i < plan.add_ons.size(); ++i) {
      items.push_back({add_on_bps_name(plan, i), ItemRole::kAddOnBps, i});
    }
  }
  // SHA256SUMS and the note come last, after every summed item.
  items.push_back({"SHA256SUMS", ItemRole::kSums});
  items.push_back({"LISEZMOI.txt", ItemRole::kNote});
  return items;
}

bool is_summed(const ReleaseItem& item) {
  return item.role != ItemRole::kSums && item.role != ItemRole::kNote;
}

}  // namespace release
