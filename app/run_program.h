// The program's start and end.
#pragma once
#include <string>
#include <vector>

namespace marevisk {

// Prepares the toolkit, creates the program-wide state, registers its release as the exit
// routine, shows the main window and runs the message loop until the window is closed.
// With `file` (a project or a picture), the window starts with it open, its history fresh.
// `toolkit` holds the toolkit's own options (-reverse, -style NAME, …) for it to take; the program
// reads no other command line. Returns 0.
int RunProgram(const char* file = nullptr, const std::vector<std::string>& toolkit = {});

}  // namespace marevisk
