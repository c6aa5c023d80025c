#include <sys/stat.h>

#include <string_view>

#include "app/cli/command_line.h"
#include "app/run_program.h"

namespace {

// One argument that names a file (a project or a picture) opens it in the window; a word that
// names none is a command line, wrong or not.
bool NamesAFile(const char* argument) {
    struct stat info;
    return argument[0] != '-' && std::string_view(argument) != "render" &&
           (std::string_view(argument).ends_with(".marevisk") ||
            (::stat(argument, &info) == 0 && S_ISREG(info.st_mode)));
}

}  // namespace

// Without arguments the program is its window; with one that names a file, the window opening
// it; otherwise the command line (`render`, `--help`).
int main(int argc, char** argv) {
    if (argc == 2 && NamesAFile(argv[1])) return marevisk::RunProgram(argv[1]);
    return argc > 1 ? marevisk::RunCommandLine(argc, argv) : marevisk::RunProgram();
}
