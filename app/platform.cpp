// The platform layer, Windows and elsewhere: the one source of the program
// that includes an operating system's header.
#include "platform.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <x86intrin.h>
#endif
#define FACTPOW_HAS_RDTSC 1
#else
#include <chrono>
#endif

namespace platform {

std::uint64_t read_cycle_counter()
{
#if defined(FACTPOW_HAS_RDTSC)
    // Plain RDTSC: no serializing instruction, no binding to one processor.
    return __rdtsc();
#else
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
#endif
}

void sleep_milliseconds(std::uint32_t milliseconds)
{
#if defined(_WIN32)
    Sleep(milliseconds);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
#endif
}

Console attached_console()
{
    Console console;
#if defined(_WIN32)
    DWORD ids[2];
    console.processes = static_cast<unsigned>(GetConsoleProcessList(ids, 2));
    DWORD mode = 0;
    console.reads_input = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    console.writes_output = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
#endif
    return console;
}

bool console_closes_with_program(const Console& console)
{
    return console.processes == 1 && console.reads_input && console.writes_output;
}

void wait_for_enter()
{
#if defined(_WIN32)
    // Key events straight from the console, not standard input: the C
    // runtime may still hold the end of the last answer's line, and an Enter
    // pressed while the computation ran is not the one that was asked for.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
            record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN)
            return;
    }
#endif
}

}  // namespace platform
