/*
 * Keeps one exit routine in a file-level pointer; the flag is set before the call, so a second run
 * is stopped, even one started from inside the routine.
 */
#include "core/exit_routine.h"

#include <cstdio>
#include <cstdlib>

namespace marevisk {
namespace {

void (*g_routine)() = nullptr;
bool g_ran = false;

}  // namespace

void RegisterExitRoutine(void (*routine)()) {
    g_routine = routine;
    g_ran = false;
}

void RunExitRoutine() {
    if (g_ran || !g_routine) return;
    g_ran = true;
    g_routine();
}

void FailFatally(const char* what) {
    std::fprintf(stderr, "marevisk: fatal error: %s\n", what);
    RunExitRoutine();
    std::_Exit(1);
}

}  // namespace marevisk
