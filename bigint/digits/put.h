// Machine words written as decimal cells, least significant first: the
// digit pairs table, eight digits of a word at a time (with SSE2 on x86-64),
// and runs of words (with AVX2 where the kernel set has it).
#ifndef BIGINT_DIGITS_PUT_H
#define BIGINT_DIGITS_PUT_H

#include "config.h"
#if defined(BIGINT_X86_64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// The two decimal digits of every v below 100 as two bytes, the less
// significant in the low byte: 200 bytes, which stay in the first-level
// cache while products stream megabytes past it.
struct DigitPairs {
    std::uint16_t v[100];
    constexpr DigitPairs() : v{}
    {
        for (std::uint32_t x = 0; x < 100; ++x)
            v[x] = static_cast<std::uint16_t>(x % 10 | (x / 10) << 8);
    }
};
inline constexpr DigitPairs kDigitPairs{};

// The four digits of v < 10^4 as four bytes, least significant first.
inline std::uint32_t digit_bytes(std::uint32_t v)
{
    const std::uint32_t hi = v / 100;
    return kDigitPairs.v[v - hi * 100] | std::uint32_t{kDigitPairs.v[hi]} << 16;
}

// Writes r in 0..99999999 as eight decimal cells, least significant first.
// With SSE2 (always there on x86-64) the digits come from 16-bit lanes:
// r = hi 10^4 + lo, then both halves split by 100 and the four pairs by 10 in
// one multiplication each (floor(x 5243 / 2^19) = floor(x / 100) for
// x < 10^4, floor(x 6554 / 2^16) = floor(x / 10) for x < 100), and the
// units and tens interleaved into cell order. Elsewhere, from the table of
// digit pairs.
inline void put_eight_digits(std::int32_t* d, std::uint32_t r)
{
    const std::uint32_t hi = r / 10000, lo = r - hi * 10000;
#if defined(BIGINT_X86_64)
    const __m128i halves = _mm_cvtsi32_si128(static_cast<int>(lo | hi << 16));  // lo, hi
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(halves, _mm_set1_epi16(5243)), 3);
    const __m128i rest = _mm_sub_epi16(halves, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
    const __m128i pairs = _mm_unpacklo_epi16(rest, hundreds);  // lo%100, lo/100, hi%100, hi/100
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i units = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    const __m128i digits = _mm_unpacklo_epi16(units, tens);  // eight digits in order
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi16(digits, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_unpackhi_epi16(digits, zero));
#else
    const std::uint64_t bytes = digit_bytes(lo) | std::uint64_t{digit_bytes(hi)} << 32;
    for (int k = 0; k < 8; ++k)
        d[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
#endif
}

// The eight decimal digits of w < 10^K as eight bytes, least significant
// first, those above K zeros (4 <= K <= 8).
template <int K>
inline std::uint64_t word_bytes(std::uint32_t w)
{
    // The top digits (fewer than three) from one pair.
    const std::uint32_t hi = K > 4 ? w / 10000 : 0, lo = w - hi * 10000;
    return digit_bytes(lo) | std::uint64_t{K == 8 ? digit_bytes(hi) : kDigitPairs.v[hi]} << 32;
}

// Writes w < 10^K as eight decimal cells, least significant first, those
// above K zeros (K <= 8).
template <int K>
inline void put_word(std::int32_t* d, std::uint32_t w)
{
    static_assert(K >= 4 && K <= 8);
#if defined(BIGINT_X86_64)
    put_eight_digits(d, w);
#else
    const std::uint64_t bytes = word_bytes<K>(w);
    for (int k = 0; k < 8; ++k)
        d[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
#endif
}

#if defined(BIGINT_X86_64)
// Writes the four words w < 10^K in the 32-bit lanes of `words` as eight
// cells each from d + K i, lane i, in order, so that the cells above a
// word's K are overwritten by the next word's: put_eight_digits' steps shared
// by the four lanes.
template <int K>
inline void put_four_words(std::int32_t* d, __m128i words)
{
    const __m128i zero = _mm_setzero_si128();
    // hi = floor(w / 10^4) = floor(w M / 2^45) for M = ceil(2^45 / 10^4)
    // and w < 2^32, in the even lanes and then the odd ones.
    const __m128i magic = _mm_set1_epi32(static_cast<int>(3518437209u));
    const __m128i hi_even = _mm_srli_epi64(_mm_mul_epu32(words, magic), 45);
    const __m128i hi_odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(words, 32), magic), 45);
    const __m128i hi = _mm_or_si128(hi_even, _mm_slli_epi64(hi_odd, 32));
    const __m128i ten_thousands =
        _mm_or_si128(_mm_mul_epu32(hi_even, _mm_set1_epi32(10000)),
                     _mm_slli_epi64(_mm_mul_epu32(hi_odd, _mm_set1_epi32(10000)), 32));
    const __m128i x = _mm_or_si128(_mm_sub_epi32(words, ten_thousands), _mm_slli_epi32(hi, 16));
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(5243)), 3);
    const __m128i rest = _mm_sub_epi16(x, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
    // Words 0, 1 and words 2, 3: their pairs, then units and tens.
    const __m128i pairs[2] = {_mm_unpacklo_epi16(rest, hundreds), _mm_unpackhi_epi16(rest, hundreds)};
    for (int h = 0; h < 2; ++h) {
        const __m128i tens = _mm_mulhi_epu16(pairs[h], _mm_set1_epi16(6554));
        const __m128i units = _mm_sub_epi16(pairs[h], _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
        const __m128i first = _mm_unpacklo_epi16(units, tens);  // word 2h
        const __m128i second = _mm_unpackhi_epi16(units, tens);  // word 2h + 1
        std::int32_t* out = d + 2 * K * h;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(first, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(first, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + K), _mm_unpacklo_epi16(second, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + K + 4), _mm_unpackhi_epi16(second, zero));
    }
}
#endif

// Writes each of count words w[i] < 10^K as eight cells from d + K i, in
// order, so that the cells above a word's K are overwritten by the next
// word's; room for eight cells from the last word's start is the caller's.
// With SSE2, four words a step (put_four_words).
template <int K>
inline void put_words(std::int32_t* d, const std::uint32_t* w, std::size_t count)
{
    std::size_t i = 0;
#if defined(BIGINT_X86_64)
    for (; i + 4 <= count; i += 4)
        put_four_words<K>(d + K * i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i)));
    for (; i < count; ++i)
        put_word<K>(d + K * i, w[i]);
#else
    // K cells a word, then the zeros above the last: no store is overwritten.
    // (Eight cells a word, each word's zeros overwritten by the next word's
    // digits, come out wrong from GCC 12 for AArch64 at -O3, whose loop
    // distribution moves all the zeros after all the digits.)
    for (; i < count; ++i) {
        const std::uint64_t bytes = word_bytes<K>(w[i]);
        for (int k = 0; k < K; ++k)
            d[K * i + static_cast<std::size_t>(k)] =
                static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
    }
    if (count != 0)
        std::fill(d + K * count, d + K * (count - 1) + 8, 0);
#endif
}

// put_words<K> for the kernel set chosen (isa.h): with AVX2 on the vector
// sets, eight words a step (digits/put.cpp). K is 4, 5, 6 or 8.
using PutWords = void (*)(std::int32_t* d, const std::uint32_t* w, std::size_t count);
template <int K>
PutWords put_words_kernel();

}  // namespace bigint_detail

#endif  // BIGINT_DIGITS_PUT_H
