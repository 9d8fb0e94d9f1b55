// Writing a file under a temporary name beside its final one, which it takes
// in one step once whole; one implementation per operating system.
#pragma once

#include <cstdio>
#include <string>

namespace vtips {

/// A file written under a temporary name, to take the final name once whole.
struct Replacement {
  FILE* stream = nullptr;      ///< open for writing; nullptr with errno set on failure
  std::string temporary_name;  ///< empty when the final name itself was opened
  std::string final_name;      ///< the name to rename the file to
};

/// Creates an empty file beside the one that filename leads to, to be renamed
/// over it when written. When filename leads to what a rename must not
/// replace (a device or a pipe), opens filename itself in mode "wb" instead.
/// Refuses a folder (EISDIR) and a file that may not be written, as "wb" would.
Replacement create_replacement(const char* filename);

/// Gives the file temporary_name the name final_name, replacing the file
/// there in one step; 0, or the errno of the failure.
int rename_over(const std::string& temporary_name, const std::string& final_name);

/// Removes the named file, quietly: for a temporary file that is given up.
void remove_file(const std::string& name);

/// Until keep_on_signal(), a signal that ends the program removes the named
/// file first (where the system allows it); one name at a time.
void remove_on_signal(const std::string& name);

/// Ends what remove_on_signal() asked for.
void keep_on_signal();

}  // namespace vtips
