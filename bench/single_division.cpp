// Divisions in a fresh process, for their peak resident memory and for the
// page faults of repeated calls:
//   single_division ours|gmp DIGITS [DIVISOR_DIGITS [CALLS]]
// Makes a random dividend of 2 DIGITS digits and a divisor of DIGITS (or a
// dividend of DIGITS and a divisor of DIVISOR_DIGITS), divides once and
// prints the quotient's parity, then the resident memory before the
// division and the peak after it (VmRSS and VmHWM, KiB, from
// /proc/self/status; the operands' text is released before the division,
// and the peak before the division is below the one after, so the peak is
// the division's). With CALLS, the division (into a copy of the dividend,
// as a repeated q = a; q.divide(b, r) does) is made CALLS times more, and
// the minor page faults and the wall time of each of those calls are
// printed: the first call's buffers serve the rest.
#include "bigint.h"
#include "process_memory.h"
#include "random_digits.h"

#include <gmp.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long minor_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs divide() `calls` times, printing each call's faults and time.
template <class Divide>
void repeat(long calls, const Divide& divide)
{
    for (long i = 0; i < calls; ++i) {
        const long faults = minor_faults();
        const auto start = std::chrono::steady_clock::now();
        divide();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("call %ld: %ld minor faults, %.3f ms\n", i + 1, minor_faults() - faults,
                    took.count());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "gmp") != 0)) {
        std::fprintf(stderr, "usage: single_division ours|gmp DIGITS [DIVISOR_DIGITS [CALLS]]\n");
        return 2;
    }
    const auto n = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const auto m = argc > 3 ? static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10)) : 0;
    const long calls = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 0;
    const std::size_t dividend = m == 0 ? 2 * n : n, divisor = m == 0 ? n : m;
    long before = 0;
    if (std::strcmp(argv[1], "ours") == 0) {
        BigInt a, b, r;
        a.parse(random_digits(dividend, 1), false);
        b.parse(random_digits(divisor, 2), false);
        const BigInt kept = calls > 0 ? a : BigInt();
        before = status_kib("VmRSS:");
        std::printf("peak before %ld KiB\n", status_kib("VmHWM:"));
        a.divide(b, r);
        std::printf("%s\n", a.is_even() ? "even" : "odd");
        repeat(calls, [&] {
            a = kept;
            a.divide(b, r);
        });
    } else {
        mpz_t a, b, q, r;
        mpz_inits(a, b, q, r, nullptr);
        mpz_set_str(a, random_digits(dividend, 1).c_str(), 10);
        mpz_set_str(b, random_digits(divisor, 2).c_str(), 10);
        before = status_kib("VmRSS:");
        mpz_tdiv_qr(q, r, a, b);
        std::printf("%s\n", mpz_even_p(q) ? "even" : "odd");
        repeat(calls, [&] { mpz_tdiv_qr(q, r, a, b); });
        mpz_clears(a, b, q, r, nullptr);
    }
    std::printf("before %ld KiB, peak %ld KiB\n", before, status_kib("VmHWM:"));
    return 0;
}
