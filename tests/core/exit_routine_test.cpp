/*
 * Checks that a routine given to RegisterExitRoutine runs at most once however often
 * RunExitRoutine is called. FailFatally must print its message, still run the routine, and end the
 * process with exit code 1.
 */
#include "core/exit_routine.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace marevisk {
namespace {

// Global, because the registered routine is a plain function with no arguments. It is reset at the
// start of the test.
int g_calls = 0;
void Count() {
    ++g_calls;
}
void Say() {
    std::fputs("released\n", stderr);
}

TEST(ExitRoutineTest, RunsExactlyOnce) {
    g_calls = 0;
    RegisterExitRoutine(Count);
    RunExitRoutine();
    RunExitRoutine();
    EXPECT_EQ(g_calls, 1);
}

TEST(ExitRoutineDeathTest, AFatalErrorStillRunsItAndEndsWithFailure) {
    // EXPECT_EXIT runs the block in a child process, so registering Say there does not affect this
    // process. The pattern also requires the fatal message on stderr before the routine's output.
    EXPECT_EXIT(
        {
            RegisterExitRoutine(Say);
            FailFatally("the window cannot be built");
        },
        ::testing::ExitedWithCode(1), "fatal error: the window cannot be built\nreleased");
}

}  // namespace
}  // namespace marevisk
