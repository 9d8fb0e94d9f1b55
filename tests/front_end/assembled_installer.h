// The installer's system as the assembled zozez.exe has it, for tests that run
// the menu or the patch action in the test program: the current folder as the
// player's folder, the pieces read from zozez.exe through its own layout
// record, and the tool run as a command line.
#pragma once

#include <memory>
#include <string>

#include "common/zip/zlib_inflater.h"
#include "distribution/assembly.h"
#include "distribution/layout_record.h"
#include "front_end/core/native_system.h"
#include "front_end/installer/command_line_tool.h"
#include "front_end/installer/own_file_pieces.h"
#include "tests/support/test_support.h"

namespace front_end {

/// The assembled distribution file's bytes.
inline const std::string& assembled_distribution() {
  static const std::string bytes = test_support::read_file(DISTRIBUTION_FILE);
  return bytes;
}

/// The numbers of zozez.exe's own layout record, so that a test program takes the pieces out
/// where the assembled front end would.
inline DistributionLayout layout_of_distribution_file() {
  const std::string& file = assembled_distribution();
  return layout_of(distribution::read_layout_record(file, *distribution::find_layout_record(file)));
}

/// The system that the installer's main would build, over the folder current when it is made.
class AssembledInstaller {
  // Made first: the system below refers to them.
  std::unique_ptr<PlayerFolder> folder_;
  OwnFilePieces pieces_;
  CommandLineTool tool_;
  std::unique_ptr<common::Inflater> inflater_ = common::make_zlib_inflater();

 public:
  /// Knows the image as `image` says (all zero: the length only); takes the pieces from
  /// `own_file` as the program's own file; works in `folder` (by default the current folder).
  explicit AssembledInstaller(const common::ImageKnowledge& image = {},
                              const std::string& own_file = DISTRIBUTION_FILE,
                              std::unique_ptr<PlayerFolder> folder = nullptr)
      : folder_(folder ? std::move(folder) : open_current_folder()),
        pieces_(open_file_for_reading(own_file), layout_of_distribution_file(), image) {}

  /// The image named when the program started.
  GivenImage given;

  /// What the action is given.
  InstallerSystem system{*folder_, pieces_, tool_, *inflater_,
                         [this](Platform&, const Texts&) { return given; }};
};

}  // namespace front_end
