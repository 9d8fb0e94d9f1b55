// The player's folder as the page has it: the files given to the page, read
// through the browser, and a folder of the in-memory file system where the
// installer works as it works on disk; only the checked result leaves it, as a
// download.
#pragma once

#include <memory>
#include <string_view>

#include "front_end/core/player_folder.h"
#include "front_end/web/given_files.h"

namespace front_end {

/// Where the page offers a result to the player.
class ResultOffer {
 public:
  /// Destroys the offer.
  virtual ~ResultOffer() = default;

  /// Offers the bytes of the file `file` of the current folder as a download named `name` (both
  /// UTF-8), in place of any earlier offer; false when it cannot (no such file).
  virtual bool offer(std::string_view name, std::string_view file) = 0;

  /// Withdraws the offer, if any: nothing is offered any more.
  virtual void withdraw() = 0;
};

/// The player's folder of the page: the files given to the page, read through the browser, and
/// the folder of the in-memory file system (`work`) where the installer takes its lock and makes
/// its work folders; the result is offered as a download instead of taking a name in the folder.
class PagePlayerFolder : public PlayerFolder {
 public:
  /// Reads the files of `given` through `source`, works in `work`, offers results through
  /// `offer`; all must outlive it.
  PagePlayerFolder(GivenFiles& given, GivenFileSource& source, PlayerFolder& work,
                   ResultOffer& offer)
      : given_(given), source_(source), work_(work), offer_(offer) {}

  /// The files given that can be read, with their sizes.
  std::vector<FolderEntry> regular_files() override { return given_.regular_files(); }
  /// What bears the name among the files given.
  NameKind kind_of(std::string_view name) override { return given_.kind_of(name); }
  /// The file given, read through the browser; nullptr for no such file.
  std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) override {
    return given_.open(name, source_);
  }
  /// False: the result is a download, which replaces no file that the player gave.
  bool same_file(std::string_view first, std::string_view second) override;
  /// The lock of the in-memory folder.
  std::unique_ptr<FolderLock> lock() override { return work_.lock(); }
  /// Removes what an interrupted run left in the in-memory folder.
  void remove_abandoned_work(const WorkMark& mark,
                             const std::vector<std::string>& made_names) override {
    work_.remove_abandoned_work(mark, made_names);
  }
  /// A work folder in the in-memory folder, whose move_up offers the file instead of moving it.
  std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) override;

 private:
  GivenFiles& given_;
  GivenFileSource& source_;
  PlayerFolder& work_;
  ResultOffer& offer_;
};

}  // namespace front_end
