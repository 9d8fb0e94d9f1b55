#include "distribution/release/release_plan.h"

#include <filesystem>
#include <map>

#include "distribution/release/rom_name.h"

namespace release {

namespace {

constexpr std::string_view kUsage =
    "usage: tools/release.sh PATCH [--image IMAGE] [--rom-name NAME] [--out DIR]\n"
    "       tools/release.sh --sample [--rom-name NAME] [--out DIR]";

// The first bytes of a serialized plan, then NUL-ended keys and values: names may hold any byte
// but NUL, which no file name holds.
constexpr std::string_view kPlanSignature = "zozez-release-plan-1";

CommandLineReading usage() {
  return {2, std::string(kUsage), {}};
}

// The folder of the sample patch and image, which the release generates into its own build
// folder for them.
std::string sample_folder(const ReleaseContext& context) {
  namespace fs = std::filesystem;
  return fs::weakly_canonical(
             fs::absolute(fs::path(context.build_root) / "build-release-sample" / "sample"))
      .string();
}

}  // namespace

std::string ReleasePlan::emulator_name() const {
  return rom_name.empty() ? std::string(kDefaultEmulatorName) : rom_name;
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
    if (options_ended || argument.empty() || argument[0] != '-') {
      // One patch, named by a non-empty argument.
      if (!plan.patch_name.empty() || argument.empty()) return usage();
      plan.patch_name = argument;
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--sample") {
      sample = true;
    } else if (argument == "--image" || argument == "--out" || argument == "--rom-name") {
      if (!has_value) return usage();
      const std::string& value = arguments[++i];
      if (argument == "--image") plan.image_name = value;
      if (argument == "--out") plan.out_name = value;
      if (argument == "--rom-name") {
        if (std::string fault = describe_rom_name_fault(value); !fault.empty()) {
          return {1, std::move(fault), {}};
        }
        plan.rom_name = value;
      }
    } else {
      return usage();
    }
  }
  if (sample) {
    if (!plan.patch_name.empty() || !plan.image_name.empty()) return usage();
    plan.sample_dir = sample_folder(context);
    plan.patch_name = plan.sample_dir + "/zozez.ips";
    plan.image_name = plan.sample_dir + "/krv.smc";
  }
  if (plan.patch_name.empty()) return usage();
  return {0, {}, std::move(plan)};
}

std::string serialize_plan(const ReleasePlan& plan) {
  std::string bytes(kPlanSignature);
  bytes += '\0';
  const auto put = [&bytes](std::string_view key, std::string_view value) {
    ((bytes += key) += '\0') += value;
    bytes += '\0';
  };
  put("patch", plan.patch_name);
  put("image", plan.image_name);
  put("rom-name", plan.rom_name);
  put("out-name", plan.out_name);
  put("out", plan.out);
  put("sample", plan.sample_dir);
  for (const std::string& folder : plan.made_folders) put("made-folder", folder);
  return bytes;
}

std::optional<ReleasePlan> parse_plan(std::string_view bytes) {
  std::vector<std::string_view> fields;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  if (fields.empty() || fields[0] != kPlanSignature || fields.size() % 2 != 1) return std::nullopt;
  ReleasePlan plan;
  const std::map<std::string_view, std::string*> single = {
      {"patch", &plan.patch_name},  {"image", &plan.image_name}, {"rom-name", &plan.rom_name},
      {"out-name", &plan.out_name}, {"out", &plan.out},          {"sample", &plan.sample_dir}};
  for (std::size_t i = 1; i < fields.size(); i += 2) {
    if (fields[i] == "made-folder") {
      plan.made_folders.emplace_back(fields[i + 1]);
    } else if (const auto found = single.find(fields[i]); found != single.end()) {
      *found->second = fields[i + 1];
    } else {
      return std::nullopt;
    }
  }
  if (plan.patch_name.empty() || plan.out.empty()) return std::nullopt;
  return plan;
}

}  // namespace release
