// The platform layer's one decision, and the console facts of this process.
#include "platform.h"

#include <gtest/gtest.h>

// Only a window opened for the program alone, with both streams on it, would
// close unread; a shell sharing the console, or a redirected stream, keeps
// every run as it was.
TEST(Platform, OnlyAConsoleOfItsOwnClosesWithTheProgram)
{
    const struct {
        unsigned processes;
        bool input, output, closes;
    } cases[] = {
        {1, true, true, true},     // double-clicked
        {2, true, true, false},    // started from Command Prompt
        {3, true, true, false},    // from a shell started from one
        {1, false, true, false},   // input redirected
        {1, true, false, false},   // output redirected
        {1, false, false, false},  // both
        {0, false, false, false},  // no console (Linux; Windows without one)
    };
    for (const auto& c : cases) {
        platform::Console console;
        console.processes = c.processes;
        console.reads_input = c.input;
        console.writes_output = c.output;
        EXPECT_EQ(platform::console_closes_with_program(console), c.closes)
            << c.processes << " " << c.input << " " << c.output;
    }
}

// Run by CTest (its streams are pipes; on Windows, under Wine too) or from a
// shell, this process is never taken for one that was double-clicked.
TEST(Platform, ThisProcessIsNoConsoleOfItsOwn)
{
    EXPECT_FALSE(platform::console_closes_with_program(platform::attached_console()));
}
