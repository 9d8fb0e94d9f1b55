// Starts a program that the front end does not wait for: a desktop's opener,
// which may last as long as the browser that it opened.
#pragma once

#include <string>
#include <vector>

namespace front_end {

/// Starts the program (its file, run without a search, and its arguments, its name first) in a
/// session of its own with standard input, output and error on /dev/null, and returns as soon as
/// it has started. It is no child of ours: nothing waits for it and no zombie of it stays.
/// Returns 0, or the errno for why it could not be started.
int start_detached(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace front_end
