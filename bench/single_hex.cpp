// One hexadecimal conversion of a DIGITS-digit decimal value in a fresh
// process, for its peak resident memory:
//   single_hex ours|gmp DIGITS
// Makes a random decimal value, writes its hexadecimal text once and prints
// the text's length, then the resident memory before the conversion and the
// peak after it (VmRSS and VmHWM, KiB, from /proc/self/status; the decimal
// text is released before the conversion, and the peak before it is below
// the one after, so the peak is the conversion's).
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
        std::fprintf(stderr, "usage: single_hex ours|gmp DIGITS\n");
        return 2;
    }
    const auto n = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    long before = 0;
    std::size_t length = 0;
    std::printf("peak before %ld KiB\n", status_kib("VmHWM:"));
    if (std::strcmp(argv[1], "ours") == 0) {
        BigInt a;
        a.parse(random_digits(n, 1), false);
        before = status_kib("VmRSS:");
        length = a.to_string(true).size();
    } else {
        mpz_t a;
        mpz_init(a);
        mpz_set_str(a, random_digits(n, 1).c_str(), 10);
        before = status_kib("VmRSS:");
        char* text = mpz_get_str(nullptr, 16, a);
        length = std::strlen(text);
        void (*release)(void*, std::size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, length + 1);
        mpz_clear(a);
    }
    std::printf("%zu hexadecimal digits\n", length);
    std::printf("before %ld KiB, peak %ld KiB\n", before, status_kib("VmHWM:"));
    return 0;
}
