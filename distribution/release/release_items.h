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
  kUpdateBps,         ///< NAME (EARLIER vers VERSION).bps: an earlier version's update, for
                      ///< emulators
  kAddOnBps,          ///< NAME (option N).bps: one add-on over the translation, for emulators
  kSums,              ///< SHA256SUMS, of every item above it
  kNote,              ///< LISEZMOI.txt, the players' note
};

/// One item of the release.
struct ReleaseItem {
  std::string name;       ///< its path in the release folder, "/" between folder and file
  ItemRole role;          ///< what it is for
  std::size_t index = 0;  ///< for an update or an add-on, which one (from 0)
};

/// The release's items in the order in which they are made, listed and published: the
/// installers, the page, the patch, the patches for emulators when the group gave its image
/// (the translation's, then each earlier version's update and each add-on's), SHA256SUMS, and
/// the players' note last.
std::vector<ReleaseItem> release_items(const ReleasePlan& plan);

/// The name of the BPS for emulators that updates earlier version `earlier` (from 0) to this one.
std::string update_bps_name(const ReleasePlan& plan, std::size_t earlier);

/// The name of the BPS for emulators that adds add-on `add_on` (from 0) to the translation.
std::string add_on_bps_name(const ReleasePlan& plan, std::size_t add_on);

/// True for the items that SHA256SUMS lists: all but itself and the note.
bool is_summed(const ReleaseItem& item);

}  // namespace release
