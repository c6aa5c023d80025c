// The program started with arguments: `marevisk render …`, `--help`, `--version`. Started
// without any it is the window, and this is never reached.
#pragma once
#include <string>
#include <vector>

namespace marevisk {

// `args`: the words after the program's name, as written. Exit status: 0 done, 1 some placard
// could not be made, 2 the command line was wrong.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace marevisk
