// The platform services the program needs: a fine, steadily increasing tick
// counter and a sleep for the timing, and on Windows the console facts that
// keep a window opened for the program alone from closing unread.
#ifndef APP_PLATFORM_H
#define APP_PLATFORM_H

#include <cstdint>

namespace platform {

// The processor's time-stamp counter on x86; elsewhere a steady clock in
// nanoseconds. Ticks are reported as cycles either way.
std::uint64_t read_cycle_counter();

// Suspends the thread for the given time (Windows: the kernel's Sleep).
void sleep_milliseconds(std::uint32_t milliseconds);

// The console the program is attached to. Outside Windows, and on Windows
// without a console, everything is zero.
struct Console {
    unsigned processes = 0;  // processes attached to it, this one included
    bool reads_input = false;  // standard input is that console, not a pipe or file
    bool writes_output = false;  // standard output is that console
};
Console attached_console();

// Whether the console window closes when the program ends, unread: Windows
// opened it for this program alone (a double-click: no shell shares it), and
// both standard streams are that console. Started from a console, or with
// either stream redirected, the answer is false.
bool console_closes_with_program(const Console& console);

// Discards what was typed before, then waits until Enter is pressed on the
// console. Does nothing outside Windows.
void wait_for_enter();

}  // namespace platform

#endif  // APP_PLATFORM_H
