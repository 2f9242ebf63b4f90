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
// The two words of eight cells of d[0, 16), in the low and high halves,
// `keep` masking the cells first (lane i of keep[0, 4) for cell i): the joins
// of pack_words on both words at once.
inline std::uint64_t two_words_of(const std::int32_t* d, const __m128i* keep)
{
    const auto* p = reinterpret_cast<const __m128i*>(d);
    const __m128i tens = _mm_set1_epi32(10 << 16 | 1);
    __m128i pairs[2];  // of word t: four values below 100
    for (int t = 0; t < 2; ++t)
        pairs[t] = _mm_madd_epi16(
            _mm_packs_epi32(_mm_and_si128(_mm_loadu_si128(p + 2 * t), _mm_loadu_si128(keep + 2 * t)),
                            _mm_and_si128(_mm_loadu_si128(p + 2 * t + 1),
                                          _mm_loadu_si128(keep + 2 * t + 1))),
            tens);
    const __m128i quads =
        _mm_madd_epi16(_mm_packs_epi32(pairs[0], pairs[1]), _mm_set1_epi32(100 << 16 | 1));
    const __m128i words = _mm_madd_epi16(_mm_packs_epi32(quads, quads), _mm_set1_epi32(10000 << 16 | 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(words));
}

// Lanes [32 - n, 64 - n) of kKeepCells: n ones, then zeros (n <= 32).
alignas(16) inline constexpr std::int32_t kKeepCells[64] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// The words of 16 cells each of cells[0, n) as 64-bit words, the last one
// from the cells left; two words of eight cells each joined as
// low + high 10^8. Where the storage from cells has room for the last word's
// 16 cells (room cells in all), that word is read as the others, the cells
// past n masked to zero.
inline void pack_sixteen(const std::int32_t* cells, std::size_t n, std::size_t room,
                         std::uint64_t* words)
{
    const auto* all = reinterpret_cast<const __m128i*>(kKeepCells);
    std::size_t j = 0;
    for (; 16 * j + 16 <= n; ++j) {
        const std::uint64_t w = two_words_of(cells + 16 * j, all);
        words[j] = (w & 0xFFFFFFFFu) + (w >> 32) * 100000000u;
    }
    const std::size_t left = n - 16 * j;
    if (left == 0)
        return;
    if (16 * j + 16 <= room) {
        const auto* keep = reinterpret_cast<const __m128i*>(kKeepCells + 32 - left);
        const std::uint64_t w = two_words_of(cells + 16 * j, keep);
        words[j] = (w & 0xFFFFFFFFu) + (w >> 32) * 100000000u;
    } else {
        std::uint32_t eights[4] = {0, 0, 0, 0};  // room for pack_words' four-word step
        pack_words<8>(cells + 16 * j, left, eights);
        words[j] = eights[0] + std::uint64_t{eights[1]} * 100000000u;
    }
}

// The two words of 16 cells of the n <= 32 cells from d, low and high, where
// d has room for 32 cells (those from n on may hold anything and are masked
// to zero).
inline void masked_words_of(const std::int32_t* d, std::size_t n, std::uint64_t& low,
                            std::uint64_t& high)
{
    const std::size_t low_cells = n < 16 ? n : 16, high_cells = n - low_cells;
    const std::uint64_t l = two_words_of(d, reinterpret_cast<const __m128i*>(kKeepCells + 32 - low_cells));
    const std::uint64_t h =
        two_words_of(d + 16, reinterpret_cast<const __m128i*>(kKeepCells + 32 - high_cells));
    low = (l & 0xFFFFFFFFu) + (l >> 32) * 100000000u;
    high = (h & 0xFFFFFFFFu) + (h >> 32) * 100000000u;
}

// sum d[i] 10^i over the n <= 19 cells from d, where d has room for 16 cells
// (those from n on may hold anything and are masked to zero).
inline std::uint64_t masked_word_of(const std::int32_t* d, std::size_t n)
{
    const std::size_t low_cells = n < 16 ? n : 16;
    const std::uint64_t low =
        two_words_of(d, reinterpret_cast<const __m128i*>(kKeepCells + 32 - low_cells));
    std::uint64_t top = 0;  // cells 16..18
    for (std::size_t i = n; i-- > 16;)
        top = top * 10 + static_cast<std::uint64_t>(d[i]);
    return (low & 0xFFFFFFFFu) + (low >> 32) * 100000000u + top * 10000000000000000u;
}
#endif

}  // namespace bigint_detail

#endif  // BIGINT_DIGITS_PACK_H
