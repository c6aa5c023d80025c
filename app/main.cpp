#include "app/cli/command_line.h"
#include "app/run_program.h"

// Without arguments the program is its window; with them, the command line (`render`, `--help`).
int main(int argc, char** argv) {
    return argc > 1 ? marevisk::RunCommandLine(argc, argv) : marevisk::RunProgram();
}
