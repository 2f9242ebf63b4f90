// Powers of ten and division by them with no division instruction: the
// high half of a 64 x 64-bit product, and floor(v / 10^K) by a reciprocal.
#ifndef BIGINT_DIGITS_TENS_H
#define BIGINT_DIGITS_TENS_H

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

constexpr std::uint32_t power_of_ten(int k)
{
    std::uint32_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// The high half of a 64 x 64-bit product; from 32-bit pieces where the
// compiler has no 128-bit type, so that no step calls a library helper.
inline std::uint64_t high_product(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<std::uint64_t>((static_cast<Wide>(a) * b) >> 64);
#else
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// floor(v / 10^K) for every 64-bit v, as floor(floor(v / 2^K) / 5^K): the
// odd part d = 5^K divides v' = floor(v / 2^K) < 2^(64 - K) as
// floor(v' M / 2^s), M = ceil(2^s / d) and s = 64 + floor(log2 d), so that
// M < 2^64 (Granlund and Montgomery, 1994). With v' = q d + r,
// v' M / 2^s = q + (r + v' e / 2^s) / d for the error e = M d - 2^s < d, and
// v' e < 2^(64 - K) d < 2^(65 - K) 2^floor(log2 d) <= 2^s keeps the fraction
// below 1.
template <int K>
struct Decimal {
    static constexpr std::uint32_t base = power_of_ten(K);
    static constexpr std::uint32_t odd = base >> K;
    static constexpr int shift = [] {
        int l = 0;
        while ((std::uint64_t{1} << (l + 1)) <= odd)
            ++l;
        return 64 + l;
    }();
    static_assert(K >= 1 && (std::uint64_t{odd} << K) == base);
    // ceil(2^shift / odd), by long division one bit at a time.
    static constexpr std::uint64_t reciprocal = [] {
        std::uint64_t q = 0, r = 0;
        for (int bit = shift; bit >= 0; --bit) {
            r = 2 * r + (bit == shift ? 1 : 0);
            q = 2 * q + (r >= odd ? 1 : 0);
            r = r >= odd ? r - odd : r;
        }
        return r != 0 ? q + 1 : q;
    }();

    static std::uint64_t divide(std::uint64_t v)
    {
        return high_product(v >> K, reciprocal) >> (shift - 64);
    }
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide128;

// floor(p / 10^K) and p mod 10^K for a 128-bit p < 2^(s + 63), where
// s = floor(log2 10^K) - 1 and R = floor(2^(s + 64) / 10^K) < 2^63: with
// P = floor(p / 2^s), c = floor(P R / 2^64) falls short of p / 10^K by less
// than R / 2^64 < 1/2 (P's lost bits) plus p / 2^(s + 64) < 1/2 (R's), so
// one correction settles it; p - c 10^K < 2 10^K is exact in 64 bits
// (K <= 18).
template <int K>
struct WideDecimal {
    static constexpr std::uint64_t base = [] {
        std::uint64_t p = 1;
        for (int i = 0; i < K; ++i)
            p *= 10;
        return p;
    }();
    static constexpr int shift = [] {
        int l = 0;
        while ((std::uint64_t{1} << (l + 1)) <= base)
            ++l;
        return l - 1;
    }();
    static constexpr std::uint64_t reciprocal =
        static_cast<std::uint64_t>((Wide128{1} << (shift + 64)) / base);
    static_assert(K >= 2 && K <= 18 && reciprocal < (std::uint64_t{1} << 63));

    static std::uint64_t divide(Wide128 p, std::uint64_t& rest)
    {
        const auto c = static_cast<std::uint64_t>(
            (static_cast<Wide128>(static_cast<std::uint64_t>(p >> shift)) * reciprocal) >> 64);
        std::uint64_t r = static_cast<std::uint64_t>(p) - c * base;
        const std::uint64_t over = r >= base ? 1 : 0;
        rest = r - over * base;
        return c + over;
    }
};
#endif

}  // namespace bigint_detail

#endif  // BIGINT_DIGITS_TENS_H
