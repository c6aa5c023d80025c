// The program's start and end.
#pragma once

namespace marevisk {

// Prepares the toolkit, creates the program-wide state, registers its release as the exit
// routine, shows the main window and runs the message loop until the window is closed.
// With `file` (a project or a picture), the window starts with it open, its history fresh.
// Reads no command line; returns 0.
int RunProgram(const char* file = nullptr);

}  // namespace marevisk
