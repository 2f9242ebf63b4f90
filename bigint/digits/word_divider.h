// Division of two words by a fixed word through its reciprocal: the short
// and schoolbook divisions' steps, and the hexadecimal leaves' carries by
// 10^16 (a constant divisor, its reciprocal found at compile time).
#ifndef BIGINT_DIGITS_WORD_DIVIDER_H
#define BIGINT_DIGITS_WORD_DIVIDER_H

#include "config.h"

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace bigint_detail {

// floor((hi 2^32 + lo) / d) and its remainder, for hi < d, so that the
// quotient fits in 32 bits: on 32-bit x86 the processor's one division, where
// the compiler would call a helper for a 64-bit quotient.
inline std::uint32_t divide_halves(std::uint32_t hi, std::uint32_t lo, std::uint32_t d, std::uint32_t& rest)
{
    assert(hi < d);
#if defined(BIGINT_X86_32_KERNELS)
    std::uint32_t quotient;
    __asm__("divl %4" : "=a"(quotient), "=d"(rest) : "a"(lo), "d"(hi), "rm"(d));
    return quotient;
#else
    const std::uint64_t n = std::uint64_t{hi} << 32 | lo;
    rest = static_cast<std::uint32_t>(n % d);
    return static_cast<std::uint32_t>(n / d);
#endif
}

}  // namespace bigint_detail

#if defined(__SIZEOF_INT128__)

namespace bigint_detail {

// floor((hi 2^64 + lo) / d) and its remainder, for hi < d, so that the
// quotient fits in 64 bits: on x86-64 the processor's one division, where
// the compiler would call a helper for a 128-bit quotient.
inline std::uint64_t divide_words(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& rest)
{
    assert(hi < d);
#if defined(BIGINT_X86_64_KERNELS)
    std::uint64_t quotient;
    __asm__("divq %4" : "=a"(quotient), "=d"(rest) : "a"(lo), "d"(hi), "rm"(d));
    return quotient;
#else
    __extension__ typedef unsigned __int128 Wide2;
    const Wide2 n = static_cast<Wide2>(hi) << 64 | lo;
    rest = static_cast<std::uint64_t>(n % d);
    return static_cast<std::uint64_t>(n / d);
#endif
}

// floor((hi 2^64 + lo) / d) for hi < d by Moller and Granlund, "Improved
// division by invariant integers" (2011), algorithm 4: the divisor
// normalized to dn = d 2^s >= 2^63 and its reciprocal floor((2^128 - 1) /
// dn) - 2^64 found once, then three multiplications and no hardware division
// a call.
struct WordDivider {
    __extension__ typedef unsigned __int128 Wide2;
    std::uint64_t d, dn, inv;
    int shift;
    constexpr explicit WordDivider(std::uint64_t divisor)
        : d(divisor), dn(divisor << __builtin_clzll(divisor)), inv(0), shift(__builtin_clzll(divisor))
    {
        // (2^64 - 1 - dn) 2^64 + 2^64 - 1 by dn, whose top word is below dn:
        // one hardware division where the kernels allow.
#if defined(BIGINT_X86_64_KERNELS)
        if (!std::is_constant_evaluated()) {
            std::uint64_t unused;
            __asm__("divq %4" : "=a"(inv), "=d"(unused) : "a"(~std::uint64_t{0}), "d"(~dn), "rm"(dn));
            return;
        }
#endif
        inv = static_cast<std::uint64_t>(~Wide2{0} / dn);
    }
    // The quotient, and the remainder into rest.
    constexpr std::uint64_t divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t& rest) const
    {
        assert(hi < d);
        const Wide2 n = (static_cast<Wide2>(hi) << 64 | lo) << shift;  // below dn 2^64
        const auto u1 = static_cast<std::uint64_t>(n >> 64), u0 = static_cast<std::uint64_t>(n);
        const Wide2 p = static_cast<Wide2>(inv) * u1 + n;
        std::uint64_t q = static_cast<std::uint64_t>(p >> 64) + 1;
        std::uint64_t r = u0 - q * dn;
        if (r > static_cast<std::uint64_t>(p)) {
            --q;
            r += dn;
        }
        if (r >= dn) {
            ++q;
            r -= dn;
        }
        rest = r >> shift;
        return q;
    }
};

}  // namespace bigint_detail

#endif  // __SIZEOF_INT128__

#endif  // BIGINT_DIGITS_WORD_DIVIDER_H
