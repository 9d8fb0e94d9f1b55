// The staging folder, beside the release folder, where a release is put together: its items
// under the names they are published with, and a hidden work folder with the plan and the images
// that the steps of the release hand on to each other.
#pragma once

#include <optional>
#include <string>

#include "distribution/release/release_plan.h"
#include "distribution/whole_file.h"

namespace release {

/// The staging folder's files.
class Staging {
 public:
  /// The staging folder at `path`.
  explicit Staging(std::string path) : path_(std::move(path)) {}

  /// The folder itself.
  const std::string& path() const { return path_; }
  /// An item as it will be published.
  std::string item(const std::string& name) const { return path_ + "/" + name; }
  /// The work folder, which is never published.
  std::string work() const { return path_ + "/.work"; }
  /// The plan that the first step wrote.
  std::string plan() const { return work() + "/plan"; }
  /// The group's image as the release read it, with its copier header.
  std::string headered_image() const { return work() + "/krv.smc"; }
  /// A file of the work folder.
  std::string work_file(const std::string& name) const { return work() + "/" + name; }
  /// The checked copy of add-on `i` (from 0), as the group gave its patch.
  std::string add_on_patch(std::size_t i) const { return numbered("addon-", i, ".ips"); }
  /// The checked copy of the patch that earlier version `i` published for the group's image.
  std::string earlier_patch(std::size_t i) const { return numbered("previous-", i, ".ips"); }
  /// Earlier version `i`'s translated image, with its copier header.
  std::string earlier_image(std::size_t i) const { return numbered("earlier-", i, ".smc"); }
  /// The patch that updates earlier version `i`'s translated image to this version's.
  std::string update_patch(std::size_t i) const { return numbered("update-", i, ".ips"); }
  /// The checked copy of the group's DAT of known dumps.
  std::string dat() const { return work_file("known-dumps.dat"); }
  /// The release line's piece that the installers carry behind the patch.
  std::string line_piece() const { return work_file("line.bin"); }

 private:
  std::string numbered(const char* prefix, std::size_t i, const char* suffix) const {
    return work_file(prefix + std::to_string(i + 1) + suffix);
  }

  std::string path_;
};

/// The plan of the release being made in `staging`; nothing, after one line on standard error,
/// when it holds none.
std::optional<ReleasePlan> load_plan(const Staging& staging);

/// What a later step of the release starts from: the staging folder and the plan kept there.
struct StepStart {
  Staging staging;   ///< the staging folder, the step's first argument
  ReleasePlan plan;  ///< its plan
};

/// Reads a later step's command line, `STAGING` then `arguments` more (`usage` names them all);
/// nothing when it is not that (after the usage, exit status 2) or the staging folder holds no
/// plan (exit status 1): `status` receives the step's exit status.
std::optional<StepStart> start_step(int argc, char** argv, int arguments, const char* usage,
                                    int& status);

/// Writes one line saying why the step stops on standard error; returns the exit status 1.
int refuse(const std::string& line);

/// Why a step stops, thrown from deep inside it: its one French line.
struct StepRefusal {
  std::string line;  ///< what refuse() writes
};

/// The bytes of the file at `path`; throws StepRefusal when it cannot be read.
std::string read_or_refuse(const std::string& path);

/// Writes the file at `path` whole, as `mode` says; throws StepRefusal when it cannot.
void write_or_refuse(const std::string& path, const std::string& bytes,
                     distribution::FileMode mode = distribution::FileMode::kData);

}  // namespace release
