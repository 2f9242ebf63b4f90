// Decimal digits of machine words as cells, shared by normalize and the
// packed products, which settle their carries in words of several digits.
#ifndef BIGINT_WORD_DIGITS_H
#define BIGINT_WORD_DIGITS_H

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// The four decimal digits of every v below 10^4 as four bytes, least
// significant in the low byte: 40 KB that turn a digit split into a load.
struct DigitQuads {
    std::uint32_t v[10000];
    constexpr DigitQuads() : v{}
    {
        for (std::uint32_t x = 0; x < 10000; ++x)
            v[x] = x % 10 | (x / 10 % 10) << 8 | (x / 100 % 10) << 16 | (x / 1000) << 24;
    }
};
inline constexpr DigitQuads kDigitQuads{};

// Writes r in 0..99999999 as eight decimal cells, least significant first:
// two table loads give the eight digits as bytes, which are then widened to
// 32-bit cells (by SSE2 unpacking on x86-64, where it is always present).
inline void put_eight_digits(std::int32_t* d, std::uint32_t r)
{
    const std::uint32_t hi = r / 10000, lo = r - hi * 10000;
    const std::uint64_t bytes = kDigitQuads.v[lo] | std::uint64_t{kDigitQuads.v[hi]} << 32;
#if defined(__x86_64__) || defined(_M_X64)
    const __m128i zero = _mm_setzero_si128();
    const __m128i halves = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi16(halves, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_unpackhi_epi16(halves, zero));
#else
    for (int k = 0; k < 8; ++k)
        d[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
#endif
}

// Writes w < 10^K as K decimal cells, least significant first (K <= 8).
template <int K>
inline void put_digits(std::int32_t* d, std::uint32_t w)
{
    static_assert(K >= 1 && K <= 8);
    if constexpr (K == 8) {
        put_eight_digits(d, w);
    } else {
        const std::uint32_t hi = K > 4 ? w / 10000 : 0, lo = K > 4 ? w - hi * 10000 : w;
        const std::uint64_t bytes = kDigitQuads.v[lo] | std::uint64_t{kDigitQuads.v[hi]} << 32;
        for (int k = 0; k < K; ++k)
            d[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
    }
}

// The value of the K cells from d, least significant first: sum d[i] 10^i.
template <int K, typename Word>
inline Word word_of(const std::int32_t* d)
{
    Word w = 0;
    for (int i = K; i-- > 0;)
        w = w * 10 + static_cast<Word>(d[i]);
    return w;
}

}  // namespace bigint_detail

#endif  // BIGINT_WORD_DIGITS_H
