// factpow: asks for n1, n2 and n3, writes ((n1!)^n2 - floor(n1 / n2)) mod n3
// and the time the run took, in minutes and in counter ticks.
#include "bigint.h"
#include "command_line.h"
#include "console.h"
#include "dialogue.h"
#include "platform.h"
#include "report.h"
#include "run.h"
#include "standard_input.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>

namespace {

// Exit statuses besides 0 (a completed run) and 1 (the input ended before
// three answers were accepted, or standard output could not be written); an
// unknown argument also ends with 2 (command_line.cpp).
constexpr int kInputUnreadable = 2;
constexpr int kOutOfMemory = 3;

// Differences of readings are taken modulo 2^64 and read as signed, so a
// counter that went back gives a negative count.
std::int64_t ticks_since(std::uint64_t start_reading)
{
    return static_cast<std::int64_t>(platform::read_cycle_counter() - start_reading);
}

// A lost prompt, result or report must not pass for success.
bool output_failed()
{
    std::cout.flush();
    return std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout;
}

int run_program(const StandardInput& input)
{
    // The measured span starts here and includes the calibration second and
    // the dialogue.
    const std::uint64_t start_reading = platform::read_cycle_counter();
    platform::sleep_milliseconds(1000);
    const double calibration = static_cast<double>(ticks_since(start_reading));

    int n1 = -1;
    int n2 = -1;
    BigInt n3;
    if (!ask_inputs(std::cin, std::cout, n1, n2, n3)) {
        output_failed();
        if (std::cin.bad()) {
            std::fprintf(stderr, "factpow: cannot read standard input: %s\n",
                         std::strerror(input.read_error()));
            return kInputUnreadable;
        }
        return 1;
    }

    BigInt residue;
    compute_residue(n1, n2, n3, std::cout, residue);
    const std::int64_t elapsed = ticks_since(start_reading);
    const double minutes = to_minutes(elapsed, calibration);

    std::cout << residue;
    console::end_line(std::cout);
    write_report(minutes, elapsed);
    const bool failed = output_failed();
    if (platform::console_closes_with_program(platform::attached_console()))
        platform::wait_for_enter();
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = answer_arguments(argc, argv, std::cout, std::cerr))
        return output_failed() ? 1 : *status;
    static StandardInput input;
    std::cin.rdbuf(&input);
    try {
        return run_program(input);
    } catch (const std::bad_alloc&) {
        // Whatever was written stays in order before the message.
        std::cout.flush();
        std::fputs("factpow: out of memory\n", stderr);
        return kOutOfMemory;
    }
}
