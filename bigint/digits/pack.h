// Decimal cells packed into machine words of K digits: one word, and runs
// of words (with SSE2 on x86-64).
#ifndef BIGINT_DIGITS_PACK_H
#define BIGINT_DIGITS_PACK_H

#include "config.h"
#if defined(BIGINT_X86_64)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// The value of the K cells from d, least significant first: sum d[i] 10^i.
template <int K, typename Word>
inline Word word_of(const std::int32_t* d)
{
    Word w = 0;
    for (int i = K; i-- > 0;)
        w = w * 10 + static_cast<Word>(d[i]);
    return w;
}

// The words of K cells each of cells[0, n): word j is sum over i < K of
// cells[jK + i] 10^i, the last one from the cells that are left. With SSE2
// and K = 8, four words a step: the cells narrowed to 16 bits, then pairs of
// lanes joined by multiply-adds with (1, 10), (1, 100) and (1, 10^4), each
// joined value below 10^8 < 2^31 and each narrowed one below 10^4.
template <int K>
inline void pack_words(const std::int32_t* cells, std::size_t n, std::uint32_t* words)
{
    const std::size_t whole = n / K;
    std::size_t j = 0;
#if defined(BIGINT_X86_64)
    if constexpr (K == 8) {
        const __m128i tens = _mm_set1_epi32(10 << 16 | 1);
        const __m128i hundreds = _mm_set1_epi32(100 << 16 | 1);
        const __m128i myriads = _mm_set1_epi32(10000 << 16 | 1);
        for (; j + 4 <= whole; j += 4) {
            const auto* p = reinterpret_cast<const __m128i*>(cells + 8 * j);
            __m128i pairs[4];  // of word j + t: four values below 100
            for (int t = 0; t < 4; ++t)
                pairs[t] = _mm_madd_epi16(
                    _mm_packs_epi32(_mm_loadu_si128(p + 2 * t), _mm_loadu_si128(p + 2 * t + 1)),
                    tens);
            const __m128i quads = _mm_packs_epi32(  // two values below 10^4 a word
                _mm_madd_epi16(_mm_packs_epi32(pairs[0], pairs[1]), hundreds),
                _mm_madd_epi16(_mm_packs_epi32(pairs[2], pairs[3]), hundreds));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(words + j), _mm_madd_epi16(quads, myriads));
        }
        // The words left one at a time, the same joins on one word's lanes
        // (the upper lanes of each join repeat the lower ones).
        for (; j < whole; ++j) {
            const auto* p = reinterpret_cast<const __m128i*>(cells + 8 * j);
            const __m128i pairs = _mm_madd_epi16(
                _mm_packs_epi32(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)), tens);
            const __m128i quads = _mm_madd_epi16(_mm_packs_epi32(pairs, pairs), hundreds);
            words[j] = static_cast<std::uint32_t>(
                _mm_cvtsi128_si32(_mm_madd_epi16(_mm_packs_epi32(quads, quads), myriads)));
        }
    }
#endif
    for (; j < whole; ++j)
        words[j] = word_of<K, std::uint32_t>(cells + j * K);
    if (n % K != 0) {
        std::uint32_t w = 0;
        for (std::size_t i = n; i-- > whole * K;)
            w = w * 10 + static_cast<std::uint32_t>(cells[i]);
        words[whole] = w;
    }
}

#if defined(BIGINT_X86_64)
// sum d[i] 10^i over the n <= 19 cells from d, where d has room for 24 cells
// (those from n on may hold anything): the three words of eight cells of
// pack_words' joins side by side, the cells from n on masked to zero first.
inline std::uint64_t masked_word_of(const std::int32_t* d, std::size_t n)
{
    // lanes [8 - c, 16 - c) of kKeep: c ones, then zeros.
    alignas(16) static constexpr std::int32_t kKeep[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                           0,  0,  0,  0,  0,  0,  0,  0};
    const auto* p = reinterpret_cast<const __m128i*>(d);
    __m128i digits[3];  // of word t: eight 16-bit lanes
    for (std::size_t t = 0; t < 3; ++t) {
        const std::size_t c = n > 8 * t ? (n - 8 * t < 8 ? n - 8 * t : 8) : 0;
        const auto* keep = reinterpret_cast<const __m128i*>(kKeep + 8 - c);
        digits[t] = _mm_packs_epi32(_mm_and_si128(_mm_loadu_si128(p + 2 * t), _mm_loadu_si128(keep)),
                                    _mm_and_si128(_mm_loadu_si128(p + 2 * t + 1),
                                                  _mm_loadu_si128(keep + 1)));
    }
    const __m128i tens = _mm_set1_epi32(10 << 16 | 1);
    const __m128i hundreds = _mm_set1_epi32(100 << 16 | 1);
    const __m128i myriads = _mm_set1_epi32(10000 << 16 | 1);
    const __m128i pairs2 = _mm_madd_epi16(digits[2], tens);
    const __m128i quads = _mm_packs_epi32(  // two values below 10^4 a word: words 0, 1, 2, 2
        _mm_madd_epi16(_mm_packs_epi32(_mm_madd_epi16(digits[0], tens), _mm_madd_epi16(digits[1], tens)),
                       hundreds),
        _mm_madd_epi16(_mm_packs_epi32(pairs2, pairs2), hundreds));
    const __m128i words = _mm_madd_epi16(quads, myriads);
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(words));
    const auto top = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(words, words)));
    return (low & 0xFFFFFFFFu) + (low >> 32) * 100000000u + std::uint64_t{top} * 10000000000000000u;
}
#endif

}  // namespace bigint_detail

#endif  // BIGINT_DIGITS_PACK_H
