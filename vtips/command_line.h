// The tool's command line: "a <patch> <target>" or "c <patch> <source>... <target>".
#pragma once

namespace vtips {

/// Runs one command as given on the command line, its arguments in UTF-8;
/// returns the exit status, 0 or 1.
int vtips_main(int argc, char** argv);

}  // namespace vtips
