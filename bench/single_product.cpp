// One product in a fresh process, for its peak resident memory:
//   single_product ours|gmp DIGITS [square|operands]
// Makes two random decimal operands of DIGITS digits (one for a square),
// multiplies them once and prints the product's parity; `operands` makes
// them and stops there, the base that a product's rise is measured from. Measured with
// /usr/bin/time -v by bench/peak_rss.sh; the text of the operands is released
// before the product is formed.
#include "bigint.h"
#include "random_digits.h"

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "gmp") != 0)) {
        std::fprintf(stderr, "usage: single_product ours|gmp DIGITS [square|operands]\n");
        return 2;
    }
    const bool ours = std::strcmp(argv[1], "ours") == 0;
    const auto n = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const bool square = argc > 3 && std::strcmp(argv[3], "square") == 0;
    const bool multiply = argc <= 3 || std::strcmp(argv[3], "operands") != 0;
    if (ours) {
        BigInt a, b;
        {
            a.parse(random_digits(n, 1), false);
            b.parse(random_digits(n, 2), false);
        }
        if (square)
            a *= a;
        else if (multiply)
            a *= b;
        std::printf("%s\n", a.is_even() ? "even" : "odd");
        return 0;
    }
    mpz_t a, b;
    mpz_inits(a, b, nullptr);
    {
        mpz_set_str(a, random_digits(n, 1).c_str(), 10);
        mpz_set_str(b, random_digits(n, 2).c_str(), 10);
    }
    if (square)
        mpz_mul(a, a, a);
    else if (multiply)
        mpz_mul(a, a, b);
    std::printf("%s\n", mpz_even_p(a) ? "even" : "odd");
    mpz_clears(a, b, nullptr);
    return 0;
}
