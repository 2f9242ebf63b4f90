// One division of 2n by n digits in a fresh process, for its peak resident
// memory:
//   single_division ours|gmp DIGITS
// Makes a random dividend of 2 DIGITS digits and a divisor of DIGITS, divides
// once and prints the quotient's parity, then the resident memory before the
// division and the peak after it (VmRSS and VmHWM, KiB, from /proc/self/status;
// the operands' text is released before the division, and the peak before the
// division is below the one after, so the peak is the division's).
#include "bigint.h"
#include "process_memory.h"
#include "random_digits.h"

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "gmp") != 0)) {
        std::fprintf(stderr, "usage: single_division ours|gmp DIGITS\n");
        return 2;
    }
    const auto n = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    long before = 0;
    if (std::strcmp(argv[1], "ours") == 0) {
        BigInt a, b, r;
        a.parse(random_digits(2 * n, 1), false);
        b.parse(random_digits(n, 2), false);
        before = status_kib("VmRSS:");
        std::printf("peak before %ld KiB\n", status_kib("VmHWM:"));
        a.divide(b, r);
        std::printf("%s\n", a.is_even() ? "even" : "odd");
    } else {
        mpz_t a, b, q, r;
        mpz_inits(a, b, q, r, nullptr);
        mpz_set_str(a, random_digits(2 * n, 1).c_str(), 10);
        mpz_set_str(b, random_digits(n, 2).c_str(), 10);
        before = status_kib("VmRSS:");
        mpz_tdiv_qr(q, r, a, b);
        std::printf("%s\n", mpz_even_p(q) ? "even" : "odd");
        mpz_clears(a, b, q, r, nullptr);
    }
    std::printf("before %ld KiB, peak %ld KiB\n", before, status_kib("VmHWM:"));
    return 0;
}
