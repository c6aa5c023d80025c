#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.h"
#include "app/run_program.h"
#include "app/toolkit_options.h"

namespace {

// One argument that names a file (a project or a picture) opens it in the window; a word that
// names none is a command line, wrong or not.
bool NamesAFile(const std::string& argument) {
    struct stat info;
    return !argument.empty() && argument[0] != '-' && argument != "render" &&
           (std::string_view(argument).ends_with(".marevisk") ||
            (::stat(argument.c_str(), &info) == 0 && S_ISREG(info.st_mode)));
}

bool IsCommand(const std::string& word) {
    return word == "render" || word == "--help" || word == "-h" || word == "--version";
}

}  // namespace

// Without arguments the program is its window; with one that names a file, the window opening
// it; otherwise the command line (`render`, `--help`). The toolkit's own options (-reverse,
// -style NAME, …) go to the window's toolkit; the choice is made from the arguments as written,
// before the toolkit takes its own out of them.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && IsCommand(args[0])) return marevisk::RunCommandLine(args);
    const marevisk::SplitArguments split = marevisk::SplitToolkitOptions(args);
    if (split.rest.empty()) return marevisk::RunProgram(nullptr, split.toolkit);
    if (split.rest.size() == 1 && NamesAFile(split.rest[0]))
        return marevisk::RunProgram(split.rest[0].c_str(), split.toolkit);
    return marevisk::RunCommandLine(split.rest);
}
