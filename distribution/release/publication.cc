#include "distribution/release/publication.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "distribution/release/digests.h"
#include "distribution/release/folder_access.h"
#include "distribution/release/release_folder.h"
#include "distribution/release/release_record.h"

namespace release {

namespace {

// Where the record is written in the staging folder before it is renamed into the release folder.
constexpr const char* kRecordDraft = ".record.new";

// A second name for the file at `name` in `out`, under the same name in `previous`: a hard link,
// or a copy where the file system has none.
bool keep_aside(int out, int previous, const std::string& name) {
  const ReachedPath from = reach(out, name);
  std::vector<std::string> made;
  const ReachedPath to = reach(previous, name, &made);
  if (from.error != 0 || to.error != 0) return false;
  if (::linkat(from.folder.get(), from.leaf.c_str(), to.folder.get(), to.leaf.c_str(), 0) == 0) {
    return true;
  }
  std::string bytes;
  struct stat status;
  return ::fstatat(from.folder.get(), from.leaf.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         read_plain_file(from.folder.get(), from.leaf, bytes) &&
         write_new_file(to.folder.get(), to.leaf, bytes, (status.st_mode & S_IXUSR) != 0);
}

// Writes the record `text` into the release folder in one rename, or takes the record away when
// there is no text.
bool put_record(int out, int staging, const std::optional<std::string>& text) {
  const std::string record(kRecordName);
  if (!text) return ::unlinkat(out, record.c_str(), 0) == 0 || errno == ENOENT;
  ::unlinkat(staging, kRecordDraft, 0);
  return write_new_file(staging, kRecordDraft, *text, false) &&
         ::renameat(staging, kRecordDraft, out, record.c_str()) == 0;
}

// The record's entries for the staged items.
std::optional<std::vector<RecordedItem>> entries_of(int staging,
                                                    const std::vector<ReleaseItem>& items) {
  std::vector<RecordedItem> entries;
  for (const ReleaseItem& item : items) {
    const ReachedPath path = reach(staging, item.name);
    std::string bytes;
    if (path.error != 0 || !read_plain_file(path.folder.get(), path.leaf, bytes))
      return std::nullopt;
    entries.push_back({item.name, bytes.size(), sha256_hex(bytes)});
  }
  return entries;
}

// The swap itself, which undoes what it did when a step fails.
class Swap {
 public:
  Swap(int out, int staging, int previous) : out_(out), staging_(staging), previous_(previous) {}
  Swap(const Swap&) = delete;
  Swap& operator=(const Swap&) = delete;

  // Renames each staged item over its name in the release folder; `kept` lists the names whose
  // earlier file was kept aside.
  bool place(const std::vector<ReleaseItem>& items, const std::vector<std::string>& kept) {
    for (const ReleaseItem& item : items) {
      const ReachedPath from = reach(staging_, item.name);
      const ReachedPath to = reach(out_, item.name, &made_folders_);
      if (from.error != 0 || to.error != 0 ||
          ::renameat(from.folder.get(), from.leaf.c_str(), to.folder.get(), to.leaf.c_str()) != 0) {
        return false;
      }
      placed_.push_back({item.name, std::find(kept.begin(), kept.end(), item.name) != kept.end()});
    }
    return true;
  }

  // Puts the earlier items back where new ones came in, and takes away what was made.
  void undo() {
    for (auto placed = placed_.rbegin(); placed != placed_.rend(); ++placed) {
      const ReachedPath at = reach(out_, placed->name);
      if (at.error != 0) continue;
      if (placed->kept_aside) {
        const ReachedPath back = reach(previous_, placed->name);
        if (back.error == 0) {
          ::renameat(back.folder.get(), back.leaf.c_str(), at.folder.get(), at.leaf.c_str());
        }
      } else {
        ::unlinkat(at.folder.get(), at.leaf.c_str(), 0);
      }
    }
    for (auto folder = made_folders_.rbegin(); folder != made_folders_.rend(); ++folder) {
      ::unlinkat(out_, folder->c_str(), AT_REMOVEDIR);
    }
  }

 private:
  struct Placed {
    std::string name;
    bool kept_aside;
  };
  int out_;
  int staging_;
  int previous_;
  std::vector<Placed> placed_;
  std::vector<std::string> made_folders_;
};

std::vector<std::string> failure(const ReleasePlan& plan) {
  return {plan.out_name +
          ": la nouvelle version n'a pas pu y être mise ; la précédente est restée telle quelle"};
}

}  // namespace

std::vector<std::string> publish(const ReleasePlan& plan, const std::string& staging,
                                 const std::vector<ReleaseItem>& items) {
  const UniqueFd out = open_folder(AT_FDCWD, plan.out);
  const UniqueFd staging_folder = open_folder(AT_FDCWD, staging);
  if (out.get() < 0 || staging_folder.get() < 0) return failure(plan);
  if (::flock(out.get(), LOCK_EX) != 0) return failure(plan);
  // Under the lock, the folder is looked at again: it may have changed during the builds.
  const RecordReading record = read_record(out.get());
  if (std::vector<std::string> lines = describe_obstacles(out.get(), plan.out_name, items, record);
      !lines.empty()) {
    return lines;
  }
  const std::optional<std::vector<RecordedItem>> entries = entries_of(staging_folder.get(), items);
  if (!entries) return failure(plan);

  // The earlier items that are still the files published, each name once.
  std::vector<RecordedItem> own;
  for (const RecordedItem& entry : record.items) {
    const bool seen = std::any_of(
        own.begin(), own.end(), [&](const RecordedItem& item) { return item.name == entry.name; });
    if (seen) continue;
    if (std::optional<RecordedItem> file = own_file(out.get(), entry.name, record.items)) {
      own.push_back(std::move(*file));
    }
  }
  if (::mkdirat(staging_folder.get(), kPreviousFolder, 0700) != 0 && errno != EEXIST) {
    return failure(plan);
  }
  const UniqueFd previous = open_folder(staging_folder.get(), kPreviousFolder);
  if (previous.get() < 0) return failure(plan);
  std::vector<std::string> kept;
  for (const RecordedItem& item : own) {
    const bool published_again = std::any_of(
        items.begin(), items.end(), [&](const ReleaseItem& i) { return i.name == item.name; });
    if (!published_again) continue;
    if (!keep_aside(out.get(), previous.get(), item.name)) return failure(plan);
    kept.push_back(item.name);
  }

  // Until the last step the record lists both the earlier files and the new ones, so that an
  // interruption of any kind leaves none of them unknown.
  std::string earlier_text;
  const bool had_record = read_plain_file(out.get(), std::string(kRecordName), earlier_text);
  std::vector<RecordedItem> both = own;
  both.insert(both.end(), entries->begin(), entries->end());
  if (!put_record(out.get(), staging_folder.get(), format_record(both))) return failure(plan);
  Swap swap(out.get(), staging_folder.get(), previous.get());
  if (!swap.place(items, kept)) {
    swap.undo();
    put_record(out.get(), staging_folder.get(),
               had_record ? std::optional<std::string>(earlier_text) : std::nullopt);
    return failure(plan);
  }
  // The new release is in place: the earlier items that it does not publish again go.
  for (const RecordedItem& item : own) {
    const bool published_again = std::any_of(
        items.begin(), items.end(), [&](const ReleaseItem& i) { return i.name == item.name; });
    const ReachedPath at = reach(out.get(), item.name);
    if (!published_again && at.error == 0) ::unlinkat(at.folder.get(), at.leaf.c_str(), 0);
  }
  // Should this last write fail, the record still lists every file published, and more.
  put_record(out.get(), staging_folder.get(), format_record(*entries));
  return {};
}

}  // namespace release
