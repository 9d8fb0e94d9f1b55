// The player's folder as the page has it: the folder of the in-memory file
// system that holds the files given to the page, where the installer works as
// it works on disk; only the checked result leaves it, as a download.
#pragma once

#include <memory>
#include <string_view>

#include "front_end/core/player_folder.h"

namespace front_end {

/// Where the page offers a result to the player.
class ResultOffer {
 public:
  /// Destroys the offer.
  virtual ~ResultOffer() = default;

  /// Offers `bytes` as a download named `name` (UTF-8) in place of any earlier offer; false
  /// when it cannot.
  virtual bool offer(std::string_view name, std::string_view bytes) = 0;

  /// Withdraws the offer, if any: nothing is offered any more.
  virtual void withdraw() = 0;
};

/// The folder of the files given to the page: everything as the folder underneath does it, but
/// for the result, which is offered as a download instead of taking a name in the folder.
class PagePlayerFolder : public PlayerFolder {
 public:
  /// Works in `files`, offers results through `offer`; both must outlive it.
  PagePlayerFolder(PlayerFolder& files, ResultOffer& offer) : files_(files), offer_(offer) {}

  /// As the folder underneath.
  std::vector<FolderEntry> regular_files() override { return files_.regular_files(); }
  NameKind kind_of(std::string_view name) override { return files_.kind_of(name); }
  std::unique_ptr<RandomAccessFile> open_for_reading(std::string_view name) override {
    return files_.open_for_reading(name);
  }
  /// False: the result is a download, which replaces no file that the player gave.
  bool same_file(std::string_view first, std::string_view second) override;
  std::unique_ptr<FolderLock> lock() override { return files_.lock(); }
  void remove_abandoned_work(const WorkMark& mark,
                             const std::vector<std::string>& made_names) override {
    files_.remove_abandoned_work(mark, made_names);
  }
  /// The work folder underneath, whose move_up offers the file instead of moving it.
  std::unique_ptr<WorkFolder> make_work_folder(const WorkMark& mark) override;

 private:
  PlayerFolder& files_;
  ResultOffer& offer_;
};

}  // namespace front_end
