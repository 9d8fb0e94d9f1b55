/*
 * Guards the release folder. settle_out_folder resolves --out, refuses unsuitable folders and
 * creates missing ones, and make_staging_folder makes a hidden sibling on the same file system.
 * Readers work from a folder descriptor: read_record loads the record, and look_at_item and
 * own_file class each item's name by matching the file, reached without links, against the
 * record's name, size and SHA-256. describe_obstacles and describe_input_in_folder turn those
 * readings into French refusal lines. remove_made_folders undoes the folders that
 * settle_out_folder made.
 */
#include "distribution/release/release_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "distribution/release/digests.h"
#include "distribution/release/folder_access.h"

namespace release {

namespace {

namespace fs = std::filesystem;

// A path without links where it exists, made absolute and normal where it does not.
fs::path resolved(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // When the path cannot be made absolute or canonical, it is only normalised lexically, so a
  // result is always returned.
  if (error) return fs::path(path).lexically_normal();
  fs::path result = fs::weakly_canonical(absolute, error);
  if (error) return absolute.lexically_normal();
  // A trailing "/" leaves an empty last part: the folder is the same without it.
  if (!result.has_filename() && result.has_parent_path() && result != result.root_path()) {
    result = result.parent_path();
  }
  return result;
}

bool is_within(const fs::path& path, const fs::path& folder) {
  // The check works part by part rather than as a string prefix, so "/a/bc" is not within "/a/b",
  // while "/a/b/c" and "/a/b" itself are.
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
         folder.end();
}

// Makes `out` and the folders missing above it, recording each one made.
bool make_folders(const fs::path& out, std::vector<std::string>& made) {
  std::vector<fs::path> missing;
  // This climbs from out while nothing exists there. symlink_status makes a link count as
  // existing, even a dangling one, so no folder is ever made through it.
  for (fs::path folder = out; !folder.empty() && !fs::exists(fs::symlink_status(folder));
       folder = folder.parent_path()) {
    missing.push_back(folder);
    // The root is its own parent, so the walk stops there.
    if (folder == folder.parent_path()) break;
  }
  // Folders are made outermost first. For "/r/a/b" with only "/r" present, it makes "/r/a" and
  // then "/r/a/b". After a failed mkdir, the ones already made are in `made` for the caller to
  // remove.
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (::mkdir(folder->c_str(), 0777) != 0) return false;
    made.push_back(folder->string());
  }
  return true;
}

// The record's entry for `name` that is the very file `leaf` of `folder`, if any.
std::optional<RecordedItem> recorded_entry(int folder, const std::string& leaf,
                                           const std::string& name,
                                           const std::vector<RecordedItem>& items) {
  struct stat status;
  // Only a regular file, not followed through a link, can be an entry's file.
  if (::fstatat(folder, leaf.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // The cheap size test comes first, so the file is read and hashed only when some entry has the
  // same name and size.
  const bool any_of_size = std::any_of(items.begin(), items.end(), [&](const RecordedItem& item) {
    return item.name == name && item.size == size;
  });
  std::string bytes;
  if (!any_of_size || !read_plain_file(folder, leaf, bytes)) return std::nullopt;
  const std::string sha256 = sha256_hex(bytes);
  const auto found = std::find_if(items.begin(), items.end(), [&](const RecordedItem& item) {
    // An entry counts only when name, size of the bytes actually read and SHA-256 all agree.
    return item.name == name && item.size == bytes.size() && item.sha256 == sha256;
  });
  if (found == items.end()) return std::nullopt;
  return *found;
}

}  // namespace

// ("out", "a.txt") and ("out/", "a.txt") both give "out/a.txt". An empty out_name gives the item
// alone.
std::string shown_path(std::string_view out_name, std::string_view item) {
  std::string path(out_name);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(item);
}

std::string settle_out_folder(ReleasePlan& plan, const ReleaseContext& context) {
  const std::string& name = plan.out_name;
  const fs::path out = resolved(name);
  // plan.out is set even when a refusal follows.
  plan.out = out.string();
  std::error_code error;
  const fs::file_status status = fs::status(out, error);
  if (fs::exists(status) && !fs::is_directory(status)) return name + ": ce n'est pas un dossier";
  const fs::path sources = resolved(context.source_tree);
  // Inside the sources only the release subfolder is allowed, which is also where --out points
  // when it is not given.
  if (is_within(out, sources) && !is_within(out, sources / "release")) {
    return name + ": ce dossier est dans les sources du projet (" + sources.string() +
           "), que la version ne touche pas ; choisissez-en un autre, ou release/";
  }
  // When creation fails partway, the folders already made are removed and forgotten, so the plan
  // lists none.
  if (!fs::exists(status) && !make_folders(out, plan.made_folders)) {
    remove_made_folders(plan.made_folders);
    plan.made_folders.clear();
    return name + ": impossible de créer ce dossier";
  }
  // Asked, not tried: nothing is written in the folder before the new release is whole.
  if (::access(out.c_str(), W_OK | X_OK) != 0)
    return name + ": impossible d'écrire dans ce dossier";
  // An empty string means the folder is accepted.
  return {};
}

std::string make_staging_folder(const ReleasePlan& plan, std::string& staging) {
  const fs::path out(plan.out);
  std::string pattern =
      (out.parent_path() / ("." + out.filename().string() + ".new.XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return plan.out_name + ": impossible d'écrire à côté de ce dossier, où la version se prépare";
  }
  staging = pattern;
  struct stat staging_status, out_status;
  // The devices are compared because a rename cannot cross file systems. On refusal the staging
  // folder already exists and its path is in `staging`.
  if (::stat(staging.c_str(), &staging_status) != 0 || ::stat(plan.out.c_str(), &out_status) != 0 ||
      staging_status.st_dev != out_status.st_dev) {
    return plan.out_name +
           ": ce dossier est sur un autre système de fichiers que celui qui le contient ; "
           "choisissez-en un autre";
  }
  return {};
}

bool is_staging_folder_name(std::string_view name) {
  constexpr std::string_view kMiddle = ".new.";
  constexpr std::size_t kUnique = 6;
  // The name must start with '.' and have ".new." just before its last six characters.
  // ".rel.new.ab12CD" matches; the shortest match has 12 characters.
  return name.size() >= 1 + kMiddle.size() + kUnique && name.front() == '.' &&
         name.substr(name.size() - kUnique - kMiddle.size(), kMiddle.size()) == kMiddle;
}

void remove_made_folders(const std::vector<std::string>& made_folders) {
  // Folders go innermost first, the reverse of their making. rmdir fails on a folder that is not
  // empty, so such a folder stays; failures are ignored.
  for (auto folder = made_folders.rbegin(); folder != made_folders.rend(); ++folder) {
    ::rmdir(folder->c_str());
  }
}

RecordReading read_record(int out) {
  RecordReading reading;
  const std::string name(kRecordName);
  struct stat status;
  if (::fstatat(out, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    // A missing record is trusted and empty. Any other failure to stat it makes it untrusted.
    reading.trusted = errno == ENOENT;
    return reading;
  }
  std::string text;
  std::optional<std::vector<RecordedItem>> items;
  // A link, a folder, an unreadable file or text that parse_record rejects all leave the items
  // empty and the record untrusted.
  if (S_ISREG(status.st_mode) && read_plain_file(out, name, text)) items = parse_record(text);
  if (!items) {
    reading.trusted = false;
    return reading;
  }
  reading.items = std::move(*items);
  return reading;
}

ItemState look_at_item(int out, const std::string& name, const std::vector<RecordedItem>& items,
                       std::string* blocking) {
  const ReachedPath path = reach(out, name);
  // reach reports ENOENT when a folder on the way is missing, so the item is simply absent. Any
  // other error is taken as a blocking folder.
  if (path.error == ENOENT) return ItemState::kAbsent;
  if (path.error != 0) {
    if (blocking != nullptr) *blocking = path.blocking;
    return ItemState::kBlocked;
  }
  struct stat status;
  if (::fstatat(path.folder.get(), path.leaf.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    // A name that vanished since reach counts as absent. Any other stat failure is treated as a
    // foreign file.
    return errno == ENOENT ? ItemState::kAbsent : ItemState::kForeign;
  }
  return recorded_entry(path.folder.get(), path.leaf, name, items) ? ItemState::kOwn
                                                                   : ItemState::kForeign;
}

std::optional<RecordedItem> own_file(int out, const std::string& name,
                                     const std::vector<RecordedItem>& items) {
  const ReachedPath path = reach(out, name);
  // A name that cannot be reached without trouble has no own file.
  if (path.error != 0) return std::nullopt;
  return recorded_entry(path.folder.get(), path.leaf, name, items);
}

std::vector<std::string> describe_obstacles(int out, std::string_view out_name,
                                            const std::vector<ReleaseItem>& items,
                                            const RecordReading& record) {
  std::vector<std::string> lines;
  if (!record.trusted) {
    lines.push_back(shown_path(out_name, kRecordName) +
                    ": ce n'est pas le registre que la version tient de ce qu'elle publie ici ; "
                    "déplacez-le hors du dossier");
  }
  std::vector<std::string> blocking_folders;
  for (const ReleaseItem& item : items) {
    std::string blocking;
    switch (look_at_item(out, item.name, record.items, &blocking)) {
      case ItemState::kAbsent:
      case ItemState::kOwn:
        break;
      case ItemState::kForeign:
        lines.push_back(shown_path(out_name, item.name) +
                        ": la version remplacerait ce fichier, qu'elle n'a pas publié ; "
                        "déplacez-le hors du dossier");
        break;
      case ItemState::kBlocked:
        // Several items under one blocking folder, for example two under "linux", yield a single
        // line for that folder.
        if (std::find(blocking_folders.begin(), blocking_folders.end(), blocking) !=
            blocking_folders.end()) {
          break;
        }
        blocking_folders.push_back(blocking);
        lines.push_back(shown_path(out_name, blocking) + ": la version y mettrait " + item.name +
                        ", mais ce n'est pas un dossier (c'est un lien ou un fichier) ; "
                        "déplacez-le hors du dossier");
        break;
    }
  }
  return lines;
}

std::string describe_input_in_folder(const ReleasePlan& plan, int out,
                                     const std::vector<ReleaseItem>& items,
                                     const RecordReading& record) {
  std::vector<std::string> names;
  for (const ReleaseItem& item : items) names.push_back(item.name);
  // Names from the record are included too, since files the record lists may be replaced or
  // removed as well.
  for (const RecordedItem& item : record.items) names.push_back(item.name);
  for (const std::string& file : plan.group_files()) {
    const std::string* input = &file;
    struct stat input_status;
    // A group file that cannot be stat'd is skipped.
    if (::stat(input->c_str(), &input_status) != 0) continue;
    for (const std::string& name : names) {
      const ReachedPath path = reach(out, name);
      struct stat item_status;
      // The device and inode are compared, following a link at the leaf, so the group's file is
      // caught under any name, including a hard link or a link in the folder.
      if (path.error == 0 &&
          ::fstatat(path.folder.get(), path.leaf.c_str(), &item_status, 0) == 0 &&
          item_status.st_dev == input_status.st_dev && item_status.st_ino == input_status.st_ino) {
        return *input +
               ": ce fichier est dans le dossier de la version, qui le remplace ; "
               "copiez-le ailleurs";
      }
    }
  }
  return {};
}

}  // namespace release
