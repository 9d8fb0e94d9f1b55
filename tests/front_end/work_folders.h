// The installer's work folders that a folder holds, as tests look for them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace front_end {

/// The names in `folder` that begin with `prefix`, a work folder's, sorted.
inline std::vector<std::string> work_folders_in(const std::filesystem::path& folder = ".",
                                                const std::string& prefix = "zozez-travail-") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace front_end
