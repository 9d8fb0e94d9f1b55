// The items that a release publishes, listed once: the release folder's checks, their making
// and checking, SHA256SUMS, the publication, the release's record and its report all follow
// this list.
#pragma once

#include <string>
#include <vector>

#include "distribution/release/release_plan.h"

namespace release {

/// What an item is for.
enum class ItemRole {
  kLinuxInstaller,    ///< linux/zozez.exe
  kWindowsInstaller,  ///< windows/zozez.exe
  kPage,              ///< zozez.html
  kPatch,             ///< zozez.ips, the checked patch as it is
  kEmulatorBps,       ///< NAME.bps, for emulators
  kEmulatorIps,       ///< NAME.ips, for emulators
  kSums,              ///< SHA256SUMS, of every item above it
  kNote,              ///< LISEZMOI.txt, the players' note
};

/// One item of the release.
struct ReleaseItem {
  std::string name;  ///< its path in the release folder, "/" between folder and file
  ItemRole role;     ///< what it is for
};

/// The release's items in the order in which they are made, listed and published: the
/// installers, the page, the patch, the patches for emulators when the group gave its image,
/// SHA256SUMS, and the players' note last.
std::vector<ReleaseItem> release_items(const ReleasePlan& plan);

/// True for the items that SHA256SUMS lists: all but itself and the note.
bool is_summed(const ReleaseItem& item);

}  // namespace release
