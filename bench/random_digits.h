// Random decimal operands for the benchmarks: n digits from a fixed seed,
// the first one nonzero.
#ifndef BENCH_RANDOM_DIGITS_H
#define BENCH_RANDOM_DIGITS_H

#include <random>
#include <string>

inline std::string random_digits(std::size_t n, unsigned seed)
{
    std::mt19937 engine(seed);
    std::string s(n, '0');
    for (char& c : s)
        c = static_cast<char>('0' + engine() % 10);
    s[0] = '7';
    return s;
}

#endif  // BENCH_RANDOM_DIGITS_H
