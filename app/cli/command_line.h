// The program started with arguments: `marevisk render …`, `--help`, `--version`. Started
// without any it is the window, and this is never reached.
#pragma once

namespace marevisk {

// Exit status: 0 done, 1 some placard could not be made, 2 the command line was wrong.
int RunCommandLine(int argc, char** argv);

}  // namespace marevisk
