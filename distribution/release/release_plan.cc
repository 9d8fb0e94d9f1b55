/*
 * Turns the release command line into a ReleasePlan and carries that plan between steps as bytes.
 * read_command_line returns exit status 2 with the usage text, 1 with one French refusal line, or
 * 0 with the plan. Before accepting a plan it checks the add-ons, the version and the earlier
 * versions with describe_line_fault. serialize_plan writes a signature, then NUL-ended key/value
 * pairs, repeating keys for lists, and parse_plan reads that form back.
 */
#include "distribution/release/release_plan.h"

#include <filesystem>
#include <map>

#include "common/image/release_line.h"
#include "distribution/release/line_names.h"
#include "distribution/release/rom_name.h"

namespace release {

namespace {

constexpr std::string_view kUsage =
    "usage: tools/release.sh PATCH [--image IMAGE] [--rom-name NAME] [--out DIR] [LINE...]\n"
    "       tools/release.sh --sample [--rom-name NAME] [--out DIR] [LINE...]\n"
    "LINE:  --addon \"LABEL=FILE.ips\" (up to 4) | --previous \"VERSION=FILE.ips\" |\n"
    "       --version VERSION | --dat FILE.dat";

// The first bytes of a serialized plan, then NUL-ended keys and values: names may hold any byte
// but NUL, which no file name holds.
constexpr std::string_view kPlanSignature = "zozez-release-plan-1";

CommandLineReading usage() {
  // Status 2 means the arguments are malformed; the usage text is the line shown.
  return {2, std::string(kUsage), {}};
}

CommandLineReading refusal(std::string line) {
  // Status 1 carries one French line about a value that was read but refused.
  return {1, std::move(line), {}};
}

// "NAME=FILE" split at its first "=": nothing when either side is empty.
std::optional<NamedFile> named_file(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  // "A=b.ips" gives {"A", "b.ips"}, and "A=b=c" gives {"A", "b=c"}. "=x", "A=" and "A" give
  // nothing.
  if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size()) {
    return std::nullopt;
  }
  return NamedFile{argument.substr(0, equals), argument.substr(equals + 1)};
}

// One French line when an --addon, --previous or --version cannot be taken as given, or "".
std::string describe_line_fault(const ReleasePlan& plan) {
  // The count is checked before any label, so too many add-ons are refused whatever their labels
  // are.
  if (plan.add_ons.size() > common::kMostAddOns) {
    return "--addon: " + std::to_string(plan.add_ons.size()) + " options ; une version en offre " +
           std::to_string(common::kMostAddOns) + " au plus";
  }
  for (std::size_t i = 0; i < plan.add_ons.size(); ++i) {
    const NamedFile& add_on = plan.add_ons[i];
    const std::string argument = add_on.name + "=" + add_on.file;
    if (std::string fault = describe_label_fault(argument, add_on.name); !fault.empty()) {
      return fault;
    }
    for (std::size_t j = 0; j < i; ++j) {
      // Labels are compared in their screen_label form, so two labels that give the same form are
      // refused even if their bytes differ.
      if (screen_label(plan.add_ons[j].name) == screen_label(add_on.name)) {
        return "--addon \"" + argument + "\": le libellé « " + add_on.name +
               " » est déjà celui d'une autre option ; le joueur ne pourrait pas les distinguer";
      }
    }
  }
  if (!plan.version.empty()) {
    if (std::string fault = describe_version_fault("--version", plan.version); !fault.empty()) {
      return fault;
    }
  }
  if (plan.previous.size() > kMostEarlierVersions) {
    return "--previous: " + std::to_string(plan.previous.size()) +
           " versions précédentes ; une version en met à jour " +
           std::to_string(kMostEarlierVersions) + " au plus";
  }
  for (std::size_t i = 0; i < plan.previous.size(); ++i) {
    const NamedFile& earlier = plan.previous[i];
    const std::string option = "--previous \"" + earlier.name + "=" + earlier.file + "\"";
    if (std::string fault = describe_version_fault(option, earlier.name); !fault.empty()) {
      return fault;
    }
    // An earlier version requires --version, which also appears in each update BPS name.
    if (plan.version.empty()) {
      return option + ": donnez aussi --version, la version de cette version-ci, que le " +
             "programme d'installation annonce en mettant à jour une version précédente";
    }
    if (earlier.name == plan.version) {
      return option + ": " + earlier.name + " est la version de cette version-ci (--version)";
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (plan.previous[j].name == earlier.name) {
        return option + ": la version " + earlier.name + " est déjà donnée";
      }
    }
  }
  if (plan.has_line() && !plan.has_image()) {
    // The option named is the first present in this order. A line given by --dat alone names
    // "--dat".
    const std::string option = !plan.add_ons.empty()    ? "--addon"
                               : !plan.previous.empty() ? "--previous"
                               : !plan.version.empty()  ? "--version"
                                                        : "--dat";
    return option + ": donnez aussi --image, l'image du groupe : la version en a besoin pour " +
           "vérifier et enregistrer ce que le programme d'installation fera";
  }
  return {};
}

// The folder of the sample patch and image, which the release generates into its own build
// folder for them.
std::string sample_folder(const ReleaseContext& context) {
  namespace fs = std::filesystem;
  // weakly_canonical resolves what exists and keeps the rest as written, so this works before the
  // sample has been generated.
  return fs::weakly_canonical(
             fs::absolute(fs::path(context.build_root) / "build-release-sample" / "sample"))
      .string();
}

}  // namespace

std::string ReleasePlan::emulator_name() const {
  return rom_name.empty() ? std::string(kDefaultEmulatorName) : rom_name;
}

std::vector<std::string> ReleasePlan::group_files() const {
  // The patch comes first, then each other file the group gave, in option order.
  std::vector<std::string> files = {patch_name};
  if (!image_name.empty()) files.push_back(image_name);
  for (const NamedFile& add_on : add_ons) files.push_back(add_on.file);
  for (const NamedFile& earlier : previous) files.push_back(earlier.file);
  if (!dat_name.empty()) files.push_back(dat_name);
  return files;
}

CommandLineReading read_command_line(const std::vector<std::string>& arguments,
                                     const ReleaseContext& context) {
  ReleasePlan plan;
  plan.out_name = context.source_tree + "/release";
  bool sample = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    // After "--", and for any argument that does not start with '-', the argument is the patch. A
    // second patch or an empty argument gives the usage, and "-" alone also gives the usage
    // through the last branch.
    if (options_ended || argument.empty() || argument[0] != '-') {
      // One patch, named by a non-empty argument.
      if (!plan.patch_name.empty() || argument.empty()) return usage();
      plan.patch_name = argument;
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--sample") {
      sample = true;
    } else if (argument == "--image" || argument == "--out" || argument == "--rom-name" ||
               argument == "--version" || argument == "--dat") {
      if (!has_value) return usage();
      // The next argument is taken as the value even if it starts with '-', so "--out --image"
      // sets out to "--image".
      const std::string& value = arguments[++i];
      if (argument == "--image") plan.image_name = value;
      if (argument == "--out") plan.out_name = value;
      if (argument == "--version") plan.version = value;
      if (argument == "--dat") plan.dat_name = value;
      if (argument == "--rom-name") {
        // The ROM name is refused at once, before the remaining arguments are read.
        if (std::string fault = describe_rom_name_fault(value); !fault.empty()) {
          return refusal(std::move(fault));
        }
        plan.rom_name = value;
      }
    } else if (argument == "--addon" || argument == "--previous") {
      if (!has_value) return usage();
      const std::string& value = arguments[++i];
      const std::optional<NamedFile> named = named_file(value);
      if (!named) {
        return refusal(
            argument + " \"" + value + "\": attendu " +
            (argument == "--addon" ? "\"LIBELLÉ=FICHIER.ips\"" : "\"VERSION=FICHIER.ips\""));
      }
      (argument == "--addon" ? plan.add_ons : plan.previous).push_back(*named);
    } else {
      return usage();
    }
  }
  if (sample) {
    // --sample provides both the patch and the image, so giving either one with it gives the
    // usage.
    if (!plan.patch_name.empty() || !plan.image_name.empty()) return usage();
    plan.sample_dir = sample_folder(context);
    plan.patch_name = plan.sample_dir + "/zozez.ips";
    plan.image_name = plan.sample_dir + "/krv.smc";
  }
  if (plan.patch_name.empty()) return usage();
  if (std::string fault = describe_line_fault(plan); !fault.empty())
    return refusal(std::move(fault));
  return {0, {}, std::move(plan)};
}

std::string serialize_plan(const ReleasePlan& plan) {
  std::string bytes(kPlanSignature);
  bytes += '\0';
  // Each key and value ends with NUL: put("out", "/r") appends "out\0/r\0".
  const auto put = [&bytes](std::string_view key, std::string_view value) {
    ((bytes += key) += '\0') += value;
    bytes += '\0';
  };
  // Empty values are written too, so parsing sets them back to empty.
  put("patch", plan.patch_name);
  put("image", plan.image_name);
  put("rom-name", plan.rom_name);
  put("out-name", plan.out_name);
  put("out", plan.out);
  put("sample", plan.sample_dir);
  // One pair is written per made folder, in order, and parsing appends them in the same order.
  for (const std::string& folder : plan.made_folders) put("made-folder", folder);
  put("version", plan.version);
  for (const NamedFile& add_on : plan.add_ons) {
    // The label is written before the file, which is the order parse_plan needs to pair them.
    put("addon-label", add_on.name);
    put("addon-file", add_on.file);
  }
  for (const NamedFile& earlier : plan.previous) {
    put("previous-version", earlier.name);
    put("previous-file", earlier.file);
  }
  put("dat", plan.dat_name);
  return bytes;
}

std::optional<ReleasePlan> parse_plan(std::string_view bytes) {
  std::vector<std::string_view> fields;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    // Every field must end with a NUL, so trailing bytes without one reject the whole input.
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  // The signature plus key/value pairs makes an odd count. An even count means a key has no value.
  if (fields.empty() || fields[0] != kPlanSignature || fields.size() % 2 != 1) return std::nullopt;
  ReleasePlan plan;
  const std::map<std::string_view, std::string*> single = {
      {"patch", &plan.patch_name},  {"image", &plan.image_name}, {"rom-name", &plan.rom_name},
      {"out-name", &plan.out_name}, {"out", &plan.out},          {"sample", &plan.sample_dir},
      {"version", &plan.version},   {"dat", &plan.dat_name}};
  // A named file's name comes first, its file right after.
  const std::map<std::string_view, std::vector<NamedFile>*> named = {{"addon", &plan.add_ons},
                                                                     {"previous", &plan.previous}};
  for (std::size_t i = 1; i < fields.size(); i += 2) {
    const std::string_view key = fields[i];
    // The key is split at its last dash: "addon-label" gives list "addon" and suffix "-label".
    // "rom-name" gives "rom", which is no list, so it falls through to the single values.
    const std::size_t dash = key.rfind('-');
    const auto list =
        dash == std::string_view::npos ? named.end() : named.find(key.substr(0, dash));
    if (key == "made-folder") {
      plan.made_folders.emplace_back(fields[i + 1]);
    } else if (list != named.end() &&
               (key.substr(dash) == "-label" || key.substr(dash) == "-version")) {
      // A label or version opens a new entry whose file is still empty.
      list->second->push_back({std::string(fields[i + 1]), {}});
    } else if (list != named.end() && key.substr(dash) == "-file" && !list->second->empty() &&
               list->second->back().file.empty()) {
      list->second->back().file = fields[i + 1];
    } else if (const auto found = single.find(key); found != single.end()) {
      *found->second = fields[i + 1];
    } else {
      // An unknown key rejects the whole plan.
      return std::nullopt;
    }
  }
  // A plan needs its patch and the resolved release folder.
  if (plan.patch_name.empty() || plan.out.empty()) return std::nullopt;
  for (const std::vector<NamedFile>* list : {&plan.add_ons, &plan.previous}) {
    for (const NamedFile& file : *list) {
      // Every add-on and earlier version must have received its file.
      if (file.file.empty()) return std::nullopt;
    }
  }
  return plan;
}

}  // namespace release
