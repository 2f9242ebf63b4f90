// Magnitudes of at most 19 decimal cells as one 64-bit word, and words back
// into cells: the machine-word paths of addition, subtraction and products.
#ifndef BIGINT_DIGITS_MACHINE_WORD_H
#define BIGINT_DIGITS_MACHINE_WORD_H

#include "digits/put.h"
#include "digits/tens.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// 10^19 - 1 < 2^64 - 1 < 10^20: every value of 19 cells is a word.
inline constexpr std::size_t kWordCells = 19;

struct PowersOfTen64 {
    std::uint64_t v[20];
    constexpr PowersOfTen64() : v{}
    {
        std::uint64_t p = 1;
        for (int k = 0; k < 20; ++k, p *= 10)
            v[k] = p;
    }
};
inline constexpr PowersOfTen64 kPowersOfTen64{};

// sum d[i] 10^i over the n <= 19 cells (digits 0..9) from d. The products
// are independent of one another, so they overlap; only the additions chain.
inline std::uint64_t word_of_cells(const std::int32_t* d, std::size_t n)
{
    std::uint64_t even = 0, odd = 0;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        even += static_cast<std::uint64_t>(d[i]) * kPowersOfTen64.v[i];
        odd += static_cast<std::uint64_t>(d[i + 1]) * kPowersOfTen64.v[i + 1];
    }
    if (i < n)
        even += static_cast<std::uint64_t>(d[i]) * kPowersOfTen64.v[i];
    return even + odd;
}

// The number of decimal digits of v, 1 for 0: floor(log10 w) + 1 for
// w = v | 1, which has as many digits (a power of ten above 1 is even), from
// its bit length b, as floor(b 1233 / 2^12) (1233 / 2^12 just above log10 2)
// is floor(log10 w) or one more.
inline std::size_t digit_count(std::uint64_t v)
{
    const std::uint64_t w = v | 1;
    const auto bits = static_cast<std::size_t>(64 - std::countl_zero(w));
    const std::size_t t = bits * 1233 >> 12;
    return t + 1 - (w < kPowersOfTen64.v[t] ? 1 : 0);
}

// Writes the 20 decimal cells of v (zeros on top included) from d, least
// significant first, and returns the count of v's digits: two words of eight
// digits and one of four, split off by reciprocals (digits/tens.h).
inline std::size_t put_word_cells(std::int32_t* d, std::uint64_t v)
{
    using Base = Decimal<8>;
    const std::uint64_t q = Base::divide(v);  // below 1.9 10^11
    const std::uint64_t top = Base::divide(q);  // below 1845
    put_eight_digits(d, static_cast<std::uint32_t>(v - q * Base::base));
    put_eight_digits(d + 8, static_cast<std::uint32_t>(q - top * Base::base));
    const std::uint32_t bytes = digit_bytes(static_cast<std::uint32_t>(top));
    for (int k = 0; k < 4; ++k)
        d[16 + k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
    return digit_count(v);
}

}  // namespace bigint_detail

#endif  // BIGINT_DIGITS_MACHINE_WORD_H
