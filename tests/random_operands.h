// Random decimal operands for identity tests: a fixed default seed, changed
// with FACTPOW_SEED, and digit runs of 0 and 9 that stress carries and borrows.
// Every failure in the scope of a RandomOperands or a TestEngine names the
// seed that repeats it.
#ifndef TESTS_RANDOM_OPERANDS_H
#define TESTS_RANDOM_OPERANDS_H

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

inline std::uint64_t test_seed()
{
    const char* s = std::getenv("FACTPOW_SEED");
    return s != nullptr ? std::strtoull(s, nullptr, 10) : 20261220;
}

// A 64-bit Mersenne Twister seeded with test_seed() + offset.
class TestEngine : public std::mt19937_64 {
public:
    explicit TestEngine(std::uint64_t offset = 0)
        : std::mt19937_64(test_seed() + offset),
          trace_(__FILE__, __LINE__,
                 "FACTPOW_SEED=" + std::to_string(test_seed()) + " (offset " + std::to_string(offset)
                     + ")")
    {
    }

private:
    ::testing::ScopedTrace trace_;
};

class RandomOperands {
public:
    // Operands from the engine seeded with test_seed() + offset.
    explicit RandomOperands(std::uint64_t offset = 0) : engine_(offset) {}

    std::size_t length(std::size_t low, std::size_t high)
    {
        return std::uniform_int_distribution<std::size_t>(low, high)(engine_);
    }

    // n digits, no leading zero unless n is 1; a third of the operands are
    // made of long runs of 0 and 9.
    std::string digits(std::size_t n)
    {
        std::string s(n, '0');
        const bool runs = std::uniform_int_distribution<int>(0, 2)(engine_) == 0;
        char run = '9';
        for (std::size_t i = 0; i < n; ++i) {
            if (runs) {
                if (std::uniform_int_distribution<int>(0, 7)(engine_) == 0)
                    run = run == '9' ? '0' : '9';
                s[i] = run;
            } else {
                s[i] = static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(engine_));
            }
        }
        if (n > 1 && s[0] == '0')
            s[0] = '1';
        return s;
    }

    // A signed decimal text, "-" on about half of them ("-0" included).
    std::string signed_text(std::size_t n)
    {
        const bool minus = std::uniform_int_distribution<int>(0, 1)(engine_) == 1;
        std::string s = digits(n);
        if (minus)
            s.insert(s.begin(), '-');
        return s;
    }

    TestEngine& engine() { return engine_; }

private:
    TestEngine engine_;
};

#endif  // TESTS_RANDOM_OPERANDS_H
