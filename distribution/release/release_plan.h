// What a translation group asks of a release, read from its command line once, and kept in the
// staging folder for every later step of the release.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace release {

/// The name of the patches for emulators when the group gives no --rom-name.
inline constexpr std::string_view kDefaultEmulatorName = "zozez-sans-entete";

/// The release that the group asked for, and where it is made.
struct ReleasePlan {
  std::string patch_name;  ///< the patch as the group named it (with --sample, the sample's)
  std::string image_name;  ///< the image as the group named it; empty without --image
  std::string rom_name;    ///< --rom-name; empty when it was not given
  std::string out_name;    ///< the release folder as the group wrote it (or the default)
  std::string out;         ///< the release folder, as an absolute path without links
  std::string sample_dir;  ///< with --sample, the folder where the sample is generated
  std::vector<std::string> made_folders;  ///< folders made for `out`, the outermost first

  /// True when the group gave its image.
  bool has_image() const { return !image_name.empty(); }
  /// The name of the patches for emulators, without extension.
  std::string emulator_name() const;
};

/// Where the release's own files stand around the group's command line.
struct ReleaseContext {
  std::string source_tree;  ///< the project's folder, whose sources the release never touches
  std::string build_root;   ///< where the release's build folders are
};

/// What reading the command line gave.
struct CommandLineReading {
  int status = 0;       ///< 0: `plan` holds the release; 1: refused; 2: not understood
  std::string message;  ///< for 1 the refusal's line, for 2 the usage's lines
  ReleasePlan plan;     ///< for 0, the release (`out` and `made_folders` still empty)
};

/// Reads the group's command line (the arguments after the program's name), as
///   PATCH [--image IMAGE] [--rom-name NAME] [--out DIR]
///   --sample [--rom-name NAME] [--out DIR]
/// where "--" ends the options; checks --rom-name as it comes.
CommandLineReading read_command_line(const std::vector<std::string>& arguments,
                                     const ReleaseContext& context);

/// The plan as bytes, for the staging folder.
std::string serialize_plan(const ReleasePlan& plan);

/// The plan that serialize_plan wrote; nothing when the bytes are not one.
std::optional<ReleasePlan> parse_plan(std::string_view bytes);

}  // namespace release
