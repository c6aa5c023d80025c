// The toolkit's own command-line options (-reverse, -style NAME, -platform NAME, …), which it
// takes out of the arguments it is given. The program decides what it was asked from the
// arguments as they were written: these go to the toolkit when the window opens, and are unknown
// options to `render`.
#pragma once
#include <string>
#include <vector>

namespace marevisk {

struct SplitArguments {
    std::vector<std::string> toolkit;  // the toolkit's options with their values, in order
    std::vector<std::string> rest;     // everything else, in order
};

// Splits `args` (without the program's name). The toolkit writes its options with one dash or
// two, and a value as the next word (never "-opt=value" but for "--style=NAME" and
// "-stylesheet=FILE").
SplitArguments SplitToolkitOptions(const std::vector<std::string>& args);

}  // namespace marevisk
