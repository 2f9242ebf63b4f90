// The two platform services the timing needs: a fine, steadily increasing
// tick counter and a sleep of the calling thread.
#ifndef APP_PLATFORM_H
#define APP_PLATFORM_H

#include <cstdint>

namespace platform {

// The processor's time-stamp counter on x86; elsewhere a steady clock in
// nanoseconds. Ticks are reported as cycles either way.
std::uint64_t read_cycle_counter();

// Suspends the thread for the given time (Windows: the kernel's Sleep).
void sleep_milliseconds(std::uint32_t milliseconds);

}  // namespace platform

#endif  // APP_PLATFORM_H
