// The release folder (--out): checked before anything is built, and of its files only those
// that the release published there before, by its own record, are ever replaced or removed. A
// group's other files, and whatever a link there leads to, stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "distribution/release/release_items.h"
#include "distribution/release/release_plan.h"
#include "distribution/release/release_record.h"

namespace release {

/// The path of an item (or of the record) as the group reads it: under --out as it was written.
std::string shown_path(std::string_view out_name, std::string_view item);

/// Resolves --out into `plan.out`, refuses a folder inside the project's sources (its own
/// release/ excepted) or anything that is not a folder, makes the folder when it is missing
/// (into `plan.made_folders`), and refuses one where files cannot be written. One French line
/// saying why it cannot be the release folder, or "" when it can.
std::string settle_out_folder(ReleasePlan& plan, const ReleaseContext& context);

/// Makes the folder where the new release is put together, beside the release folder and on
/// its file system, into `staging`. One French line when it cannot, or "".
std::string make_staging_folder(const ReleasePlan& plan, std::string& staging);

/// True for a name that make_staging_folder gives: ".NAME.new." and six more characters.
bool is_staging_folder_name(std::string_view name);

/// Removes the folders that were made for the release folder, innermost first, each only when
/// it is empty.
void remove_made_folders(const std::vector<std::string>& made_folders);

/// The release's record in a folder.
struct RecordReading {
  bool trusted = true;              ///< false when something that is no record bears its name
  std::vector<RecordedItem> items;  ///< what it lists (nothing when absent or not trusted)
};

/// Reads the record of the folder `out` (a descriptor), never through a link.
RecordReading read_record(int out);

/// What stands at an item's name in the release folder.
enum class ItemState {
  kAbsent,   ///< nothing: the item can be put there
  kOwn,      ///< the very file that the record lists: the release may replace or remove it
  kForeign,  ///< a file (or a link, a folder) that the release did not publish there
  kBlocked,  ///< a folder on its way is a link or a file
};

/// What stands at `name` in the folder `out`, by the record's `items`; `blocking` receives the
/// folder on the way that is a link or a file, for kBlocked.
ItemState look_at_item(int out, const std::string& name, const std::vector<RecordedItem>& items,
                       std::string* blocking = nullptr);

/// The record's entry for the file at `name` in the folder `out`, when that file is the very one
/// that the entry lists (reached without links); nothing otherwise.
std::optional<RecordedItem> own_file(int out, const std::string& name,
                                     const std::vector<RecordedItem>& items);

/// One French line for each thing that stops `items` from being published in the folder `out`
/// (named `out_name`): a record that is not the release's, a name taken by a file that the
/// release did not publish there, a folder on an item's way that is a link or a file.
std::vector<std::string> describe_obstacles(int out, std::string_view out_name,
                                            const std::vector<ReleaseItem>& items,
                                            const RecordReading& record);

/// One French line when one of the group's files (its patch, image, add-ons, earlier versions'
/// patches, DAT) is a file of the release folder that the release replaces or removes (one of
/// `items`, or one that the record lists), or "".
std::string describe_input_in_folder(const ReleasePlan& plan, int out,
                                     const std::vector<ReleaseItem>& items,
                                     const RecordReading& record);

}  // namespace release
