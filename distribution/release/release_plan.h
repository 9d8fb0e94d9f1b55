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

/// The most earlier versions that a release updates.
inline constexpr std::size_t kMostEarlierVersions = 16;

/// A file of the group that comes with a name of its own: an add-on with its label, an earlier
/// version's patch with that version.
struct NamedFile {
  std::string name;  ///< the add-on's label, or the earlier version (UTF-8, as given)
  std::string file;  ///< the file as the group named it

  /// True when both name the same with the same file.
  friend bool operator==(const NamedFile&, const NamedFile&) = default;
};

/// The release that the group asked for, and where it is made.
struct ReleasePlan {
  std::string patch_name;  ///< the patch as the group named it (with --sample, the sample's)
  std::string image_name;  ///< the image as the group named it; empty without --image
  std::string rom_name;    ///< --rom-name; empty when it was not given
  std::string out_name;    ///< the release folder as the group wrote it (or the default)
  std::string out;         ///< the release folder, as an absolute path without links
  std::string sample_dir;  ///< with --sample, the folder where the sample is generated
  std::vector<std::string> made_folders;  ///< folders made for `out`, the outermost first
  std::string version;                    ///< --version; empty when it was not given
  std::vector<NamedFile> add_ons;         ///< --addon, in the order given
  std::vector<NamedFile> previous;        ///< --previous, in the order given
  std::string dat_name;                   ///< --dat; empty when it was not given

  /// True when the group gave its image.
  bool has_image() const { return !image_name.empty(); }
  /// True when the release records more than the plain translation: its version, add-ons,
  /// earlier versions or known dumps.
  bool has_line() const {
    return !version.empty() || !add_ons.empty() || !previous.empty() || !dat_name.empty();
  }
  /// The name of the patches for emulators, without extension.
  std::string emulator_name() const;
  /// Every file of the group that the release reads: the patch, the image, the add-ons, the
  /// earlier versions' patches and the DAT, those given.
  std::vector<std::string> group_files() const;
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
///   PATCH [--image IMAGE] [--rom-name NAME] [--out DIR] [LINE...]
///   --sample [--rom-name NAME] [--out DIR] [LINE...]
/// where LINE is --addon "LABEL=FILE.ips" (up to four), --previous "VERSION=FILE.ips",
/// --version VERSION or --dat FILE, and "--" ends the options; checks --rom-name, the labels and
/// the versions as they come.
CommandLineReading read_command_line(const std::vector<std::string>& arguments,
                                     const ReleaseContext& context);

/// The plan as bytes, for the staging folder.
std::string serialize_plan(const ReleasePlan& plan);

/// The plan that serialize_plan wrote; nothing when the bytes are not one.
std::optional<ReleasePlan> parse_plan(std::string_view bytes);

}  // namespace release
