// What the patch action is given by the system it runs on: the player's
// folder, the pieces that the program carries, the way the tool is run, and
// the image that the player named. Linux and Windows hand it a folder on disk,
// the program's own file and a command line; the page hands it files in
// memory, data compiled into it and the tool's apply called in process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/image/image_knowledge.h"
#include "common/image/release_line.h"
#include "common/zip/inflater.h"
#include "front_end/core/file_access.h"
#include "front_end/core/platform.h"
#include "front_end/core/player_folder.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// The patch and the tool that the program carries, what the build knew of the image, and the
/// release's line: its add-ons, earlier versions and known dumps, with their patches.
class CarriedPieces {
 public:
  /// Forgets the pieces.
  virtual ~CarriedPieces() = default;

  /// What the build recorded of the image that the patch fits; `known` is 0 when nothing.
  virtual const common::ImageKnowledge& image() const = 0;

  /// What the release recorded beyond the plain translation; empty when nothing (or when its
  /// piece cannot be read, which whole() then says).
  virtual const common::ReleaseLine& line() = 0;

  /// True when every piece can be taken out whole (the program's file is not cut short) and the
  /// release line's record reads whole.
  virtual bool whole() = 0;

  /// Writes the patch, whole, into `to` from its start.
  virtual void write_patch(RandomAccessFile& to) = 0;

  /// Writes the tool's program, whole, into `to` from its start; nothing where the tool is not a
  /// program of its own.
  virtual void write_tool(RandomAccessFile& to) = 0;

  /// Writes the patch at `place` of the release line's piece (an add-on's, an update's), whole,
  /// into `to` from its start.
  virtual void write_line_patch(const common::PatchPlace& place, RandomAccessFile& to) = 0;
};

/// Applies the patch to the copy, in the work folder.
class PatchTool {
 public:
  /// Forgets the tool.
  virtual ~PatchTool() = default;

  /// Puts what the tool needs into the work folder, beside the patch and the copy.
  virtual void install(WorkFolder& work, CarriedPieces& pieces, const Texts& texts) = 0;

  /// Applies the patch `patch` (its name in the work folder, CP437: texts.patch_file_name or an
  /// add-on's) to texts.temporary_image_name in the work folder. The tool's lines reach the
  /// screen, but for its success line, which is held back (`success_held` says whether it came):
  /// the action shows it once the result is checked and named. Returns the tool's exit status.
  virtual int apply(Platform& platform, WorkFolder& work, const Texts& texts,
                    const std::string& patch, bool& success_held) = 0;
};

/// Everything the patch action works with, from the system it runs on.
struct InstallerSystem {
  PlayerFolder& folder;        ///< where the image lies and the result is made
  CarriedPieces& pieces;       ///< the patch, the tool and what is known of the image
  PatchTool& tool;             ///< how the patch is applied
  common::Inflater& inflater;  ///< how a zipped image is inflated
  /// The image that the player named when the action starts (the page may ask for it then).
  std::function<GivenImage(Platform&, const Texts&)> given_image;
  /// False where a file given that cannot be an image, from its length, is refused unread (the
  /// page); elsewhere it is read for the CRC-32 that the refusal shows.
  bool reads_other_lengths = true;
};

}  // namespace front_end
