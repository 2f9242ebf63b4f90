// Decimal text of GMP's values for the benchmarks: any value, and
// (400!)^300 - 1, the 260,642-digit dividend of the program's largest run.
#ifndef BENCH_GMP_TEXT_H
#define BENCH_GMP_TEXT_H

#include <gmp.h>

#include <cstddef>
#include <string>

// x's decimal text, in GMP's own allocation released with GMP's own function.
inline std::string gmp_decimal(const mpz_t x)
{
    char* s = mpz_get_str(nullptr, 10, x);
    std::string text(s);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, text.size() + 1);
    return text;
}

inline const std::string& largest_value()
{
    static const std::string text = [] {
        mpz_t f;
        mpz_init(f);
        mpz_fac_ui(f, 400);
        mpz_pow_ui(f, f, 300);
        mpz_sub_ui(f, f, 1);
        std::string t = gmp_decimal(f);
        mpz_clear(f);
        return t;
    }();
    return text;
}

#endif  // BENCH_GMP_TEXT_H
