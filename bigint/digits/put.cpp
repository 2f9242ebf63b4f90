// Words written as decimal cells with AVX2 where the processor has it, and
// the choice between that and the portable put_words (digits/put.h).
#include "config.h"
#include "digits/put.h"

#include "isa.h"

#if defined(BIGINT_X86_KERNELS)
#define BIGINT_PUT_WORDS_AVX2 1
#include <immintrin.h>
#endif

namespace bigint_detail {

#if BIGINT_PUT_WORDS_AVX2
namespace {

// Eight words a step, the steps of the SSE2 form in put_words on 256 bits:
// AVX2 splits by 10^4 with one 32-bit multiplication, and zero-extends eight
// 16-bit digits to cells in one more. Its 16-bit interleaves work within each
// 128-bit half, so words 0..3 take the low halves and words 4..7 the high.
template <int K>
__attribute__((target("avx2"), always_inline)) inline void put_eight_words_avx2(std::int32_t* d,
                                                                              const std::uint32_t* w)
{
    const __m256i magic = _mm256_set1_epi32(static_cast<int>(3518437209u));  // ceil(2^45 / 10^4)
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
    const __m256i hi_even = _mm256_srli_epi64(_mm256_mul_epu32(x, magic), 45);
    const __m256i hi_odd =
        _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), magic), 45);
    const __m256i hi = _mm256_or_si256(hi_even, _mm256_slli_epi64(hi_odd, 32));
    const __m256i lo = _mm256_sub_epi32(x, _mm256_mullo_epi32(hi, _mm256_set1_epi32(10000)));
    const __m256i halves = _mm256_or_si256(lo, _mm256_slli_epi32(hi, 16));
    const __m256i hundreds =
        _mm256_srli_epi16(_mm256_mulhi_epu16(halves, _mm256_set1_epi16(5243)), 3);
    const __m256i rest =
        _mm256_sub_epi16(halves, _mm256_mullo_epi16(hundreds, _mm256_set1_epi16(100)));
    // Words 0, 1 | 4, 5 and words 2, 3 | 6, 7: their pairs, then units and
    // tens, eight digits a word in one half of a register.
    const __m256i pairs[2] = {_mm256_unpacklo_epi16(rest, hundreds),
                              _mm256_unpackhi_epi16(rest, hundreds)};
    __m256i digits[4];  // words 0 | 4, 1 | 5, 2 | 6, 3 | 7
    for (int h = 0; h < 2; ++h) {
        const __m256i tens = _mm256_mulhi_epu16(pairs[h], _mm256_set1_epi16(6554));
        const __m256i units =
            _mm256_sub_epi16(pairs[h], _mm256_mullo_epi16(tens, _mm256_set1_epi16(10)));
        digits[2 * h] = _mm256_unpacklo_epi16(units, tens);
        digits[2 * h + 1] = _mm256_unpackhi_epi16(units, tens);
    }
    // In the order of the words: each overwrites the zeros above the K
    // digits of the one before.
    for (int j = 0; j < 4; ++j)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + K * j),
                            _mm256_cvtepu16_epi32(_mm256_castsi256_si128(digits[j])));
    for (int j = 0; j < 4; ++j)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + K * (j + 4)),
                            _mm256_cvtepu16_epi32(_mm256_extracti128_si256(digits[j], 1)));
}

// Eight words a step; a last part of fewer than eight words as the last
// eight words again, when there are eight: the words before it are written
// once more with the same cells, in order, so that every word's cells end
// as its own (w must not lie in d's cells).
template <int K>
__attribute__((target("avx2"))) void put_words_avx2(std::int32_t* d, const std::uint32_t* w,
                                                    std::size_t count)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        put_eight_words_avx2<K>(d + K * i, w + i);
    if (i == count)
        return;
    if (count >= 8)
        put_eight_words_avx2<K>(d + K * (count - 8), w + count - 8);
    else
        put_words<K>(d + K * i, w + i, count - i);
}

}  // namespace
#endif

template <int K>
PutWords put_words_kernel()
{
#if BIGINT_PUT_WORDS_AVX2
    if (chosen_isa() != Isa::scalar)
        return put_words_avx2<K>;
#endif
    return put_words<K>;
}

template PutWords put_words_kernel<4>();
template PutWords put_words_kernel<5>();
template PutWords put_words_kernel<6>();
template PutWords put_words_kernel<8>();

}  // namespace bigint_detail
