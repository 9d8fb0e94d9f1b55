#include "front_end/web/page_player_folder.h"

#include <string>

namespace front_end {

namespace {

// A work folder whose result goes to the player as a download.
class OfferingWorkFolder : public WorkFolder {
 public:
  OfferingWorkFolder(std::unique_ptr<WorkFolder> work, ResultOffer& offer)
      : work_(std::move(work)), offer_(offer) {}

  std::unique_ptr<RandomAccessFile> create_file(std::string_view name) override {
    return work_->create_file(name);
  }

  std::unique_ptr<RandomAccessFile> open_file(std::string_view name) override {
    return work_->open_file(name);
  }

  int run_inside(const std::function<int()>& command) override {
    return work_->run_inside(command);
  }

  // The file is offered under the target's name as it stands in the work folder, which goes with
  // its files once the download has its bytes.
  bool move_up(std::string_view name, std::string_view target) override {
    return work_->run_inside([&] { return offer_.offer(target, name) ? 0 : 1; }) == 0;
  }

 private:
  std::unique_ptr<WorkFolder> work_;
  ResultOffer& offer_;
};

}  // namespace

bool PagePlayerFolder::same_file(std::string_view, std::string_view) {
  return false;
}

std::unique_ptr<WorkFolder> PagePlayerFolder::make_work_folder(const WorkMark& mark) {
  return std::make_unique<OfferingWorkFolder>(work_.make_work_folder(mark), offer_);
}

}  // namespace front_end
