// Schoolbook division on words of nine digits, B = 10^9, in integers with
// 32 x 32-bit products: Knuth, TAOCP 4.3.1, Algorithm D as published. The
// path of builds without 128-bit products (32-bit targets); 64-bit builds
// take schoolbook_wide.cpp unless wide_division_words is off. No loop calls
// a 64-bit division helper: the divisions left are of two words by one with
// a quotient below B (one divl on 32-bit x86), and splits by B are
// multiplications by a reciprocal.
//
// Normalization (step D1). u and v are multiplied by d = floor(B / (v[m-1] +
// 1)), so that v[m-1] >= B / 2; the remainder is divided back by d exactly
// at the end, unless only the quotient is wanted.
//
// Quotient estimate (step D3). qhat = floor((u[j+m] B + u[j+m-1]) / v[m-1])
// by a fixed reciprocal of v[m-1] (TopWord), or B - 1 when u[j+m] = v[m-1],
// lowered while qhat v[m-2] > rhat B + u[j+m-2] (rhat < B): Theorem B and the
// test of step D3 leave q <= qhat <= q + 1, qhat = q + 1 with probability
// about 2 / B.
//
// Multiply and subtract (step D4). Each product qhat v[i] < B^2 is split
// into words on its own, and each word's difference is split by B apart from
// the borrow of 0..4 that runs from word to word (subtract_product); with
// AVX2 four words a step, with SSE2 (the portable set) two, the borrows
// moved up one lane and a rare correction pass. A window that goes below zero means qhat = q + 1: v is
// added back once (step D6).
//
// Conversions: cells are read nine to a word; words are written as cells
// through the kernel set's put_words<6>, each pair as three words of six
// digits.
//
// The short division (divisors that fit in 64 bits) takes one division of
// two words by one a word below 2^32, and from 2^32 on the dividend's cells
// a machine word a step by Barrett's estimate (WideDivisor).
#include "config.h"
#include "division/division.h"

#include "isa.h"

#include "digits/pack.h"
#include "digits/put.h"
#include "digits/tens.h"
#include "digits/word_divider.h"
#include "storage/scratch.h"
#include "tuning.h"

#if defined(BIGINT_X86_KERNELS)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <utility>

namespace bigint_detail {
// The delayed carries save most of a step's work per word but add a fixed
// cost per step (the signed estimate, two splits of 64-bit positions) and
// per call. Measured 2n by n on a 32-bit build (AVX2, loaded AMD EPYC
// without AVX-512, x = a / b, fastest of 7, ns, word-by-word borrows /
// delayed carries): 100 digits 685 / 1174, 300 2537 / 2872, 400 4929 / 5711,
// 450 6289 / 5852, 600 11125 / 8805, 1000 24188 / 17673, 3000 184801 / 86509.
std::size_t nine_delayed_carries_words = 50;
bool wide_divisor_steps = true;
}  // namespace bigint_detail

namespace bigint_detail::division {

namespace {

using Word = std::uint32_t;
using Pair = std::uint64_t;  // a product of two words
constexpr Word kBase = 1000000000;
constexpr std::size_t kDigits = 9;

// floor(p / B) and p mod B for p < K B^2 (K = 1 or 2). With P =
// floor(p / 2^29) < 2^31 K and R = floor(2^61 / B) < 2^32, c = floor(P R /
// 2^32) lies in (p / B - 1.98, p / B] for K = 1: P loses under 1, worth R /
// 2^32 < 0.54, and R under 1, worth p / 2^61 < 0.44; for K = 2 the second
// loss is under 0.87, c in (p / B - 2.41, p / B]. So p - c B lies in [0,
// (K + 1) B), below 2^32, and is found modulo 2^32: K corrections.
constexpr auto kSplitReciprocal = static_cast<Word>((Pair{1} << 61) / kBase);
template <int K = 1>
inline Word split_nine(Pair p, Word& low)
{
    static_assert(K == 1 || K == 2);
    assert(p < K * Pair{kBase} * kBase);
    Word c = static_cast<Word>((Pair{static_cast<Word>(p >> 29)} * kSplitReciprocal) >> 32);
    Word rest = static_cast<Word>(p) - c * kBase;
    for (int k = 0; k < K; ++k) {
        const Word over = rest >= kBase;
        c += over;
        rest -= over * kBase;
    }
    assert(rest < kBase && Pair{c} * kBase + rest == p);
    low = rest;
    return c;
}

// floor(t / B) for t < 4 B, as floor(floor(t / 2^9) / 5^9) (B = 2^9 5^9):
// floor(x M / 2^43) with M = ceil(2^43 / 5^9) is floor(x / 5^9) for every
// x < 2^23, since x (M 5^9 - 2^43) < 2^23 727792 < 2^43.
constexpr Word kFourBReciprocal = 4503600;
static_assert(Pair{kFourBReciprocal} * 1953125 - (Pair{1} << 43) == 727792);

// floor((hi B + lo) / d) and its remainder, for hi < d.
inline Word divide_two(Word hi, Word lo, Word d, Word& rest)
{
    const Pair n = Pair{hi} * kBase + lo;
    return divide_halves(static_cast<Word>(n >> 32), static_cast<Word>(n), d, rest);
}

// floor((hi B + lo) / top) and its remainder for hi < top and a top word
// top >= B / 2, by a reciprocal instead of a division: with N = hi B + lo <
// top B < 2^60, X = floor(N / 2^28) < 2^32 and R = floor(2^60 / top) < 2^32,
// c = floor(X R / 2^32) lies in (N / top - 2.41, N / top]: X loses under 1,
// worth R / 2^32 < 0.54, and R under 1, worth N / 2^60 < 0.87. So N - c top
// lies in [0, 3 top), below 2^32: two corrections.
struct TopWord {
    Word top, reciprocal;
    explicit TopWord(Word t) : top(t), reciprocal(0)
    {
        assert(t >= kBase / 2);
        Word unused;
        reciprocal = divide_halves(Word{1} << 28, 0, t, unused);  // 2^28 < t: one word
    }
    Word divide(Word hi, Word lo, Word& rest) const
    {
        assert(hi < top);
        return divide(Pair{hi} * kBase + lo, rest);
    }
    // The same for n = hi B + lo < top B.
    Word divide(Pair n, Word& rest) const
    {
        assert(n < Pair{top} * kBase);
        Word c = static_cast<Word>((Pair{static_cast<Word>(n >> 28)} * reciprocal) >> 32);
        Word r = static_cast<Word>(n) - c * top;
        for (int k = 0; k < 2; ++k) {
            const Word over = r >= top;
            c += over;
            r -= over * top;
        }
        assert(Pair{c} * top + r == n && r < top);
        rest = r;
        return c;
    }
};

// Dividends of up to this many words (6,912 digits) keep their words on the
// stack, so that a division of everyday size takes no heap block of its own.
constexpr std::size_t kStackWords = 768;

#if defined(BIGINT_X86_KERNELS)
bool sse2_words();

// w[j] = word_of<9>(cells + 9 j) for j < count, four words a step with
// SSE2: each word's low eight cells joined as pack_words<8> joins them
// (narrowed to 16 bits, pairs of lanes by multiply-adds with (1, 10),
// (1, 100) and (1, 10^4)), its ninth cell added times 10^8. Returns the
// words done, a multiple of four.
__attribute__((target("sse2"))) std::size_t nine_words_sse2(const std::int32_t* cells, Word* w, std::size_t count)
{
    const __m128i tens = _mm_set1_epi32(10 << 16 | 1);
    const __m128i hundreds = _mm_set1_epi32(100 << 16 | 1);
    const __m128i myriads = _mm_set1_epi32(10000 << 16 | 1);
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const std::int32_t* c = cells + kDigits * j;
        __m128i pairs[4];  // of word j + t: four values below 100
        for (int t = 0; t < 4; ++t) {
            const auto* p = reinterpret_cast<const __m128i*>(c + kDigits * t);
            pairs[t] = _mm_madd_epi16(_mm_packs_epi32(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)), tens);
        }
        const __m128i quads = _mm_packs_epi32(  // two values below 10^4 a word
            _mm_madd_epi16(_mm_packs_epi32(pairs[0], pairs[1]), hundreds),
            _mm_madd_epi16(_mm_packs_epi32(pairs[2], pairs[3]), hundreds));
        const __m128i ninths = _mm_setr_epi32(c[8], c[17], c[26], c[35]);
        // ninth 10^8 as the even and odd lanes' products by 10^8 (pmuludq)
        const __m128i hundred_millions = _mm_set1_epi32(100000000);
        const __m128i even = _mm_mul_epu32(ninths, hundred_millions);
        const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(ninths, 32), hundred_millions);
        const __m128i tops = _mm_unpacklo_epi64(_mm_unpacklo_epi32(even, odd), _mm_unpackhi_epi32(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w + j), _mm_add_epi32(_mm_madd_epi16(quads, myriads), tops));
    }
    return j;
}
#endif

// The words of nine cells of a into w[0, count), zeros past the cells.
void nine_words_of(const Cells& a, Word* w, std::size_t count)
{
    const std::size_t full = std::min(a.size() / kDigits, count);
    const std::int32_t* cells = a.data();
    std::size_t done = 0;
#if defined(BIGINT_X86_KERNELS)
    if (sse2_words())
        done = nine_words_sse2(cells, w, full);
#endif
    for (std::size_t j = done; j < full; ++j)
        w[j] = word_of<9, Word>(cells + kDigits * j);
    std::fill(w + full, w + count, 0);
    if (full < count && a.size() > kDigits * full) {
        Word top = 0;
        for (std::size_t i = a.size(); i-- > kDigits * full;)
            top = top * 10 + static_cast<Word>(cells[i]);
        w[full] = top;
    }
}

// The nine cells of w < B from d. Without SSE2 in every build (32-bit
// targets), four pairs of digits from the table of digit pairs, each split
// in 32 bits (put_eight_digits' bytes take 64-bit shifts there).
inline void cells_of_word(Word w, std::int32_t* d)
{
    const Word ninth = w / 100000000;
#if defined(BIGINT_X86_64)
    put_eight_digits(d, w - ninth * 100000000);
#else
    const Word rest = w - ninth * 100000000, high = rest / 10000, low = rest - high * 10000;
    const Word pairs[4] = {low % 100, low / 100, high % 100, high / 100};
    for (int k = 0; k < 4; ++k) {
        const Word two = kDigitPairs.v[pairs[k]];
        d[2 * k] = static_cast<std::int32_t>(two & 0xFF);
        d[2 * k + 1] = static_cast<std::int32_t>(two >> 8);
    }
#endif
    d[8] = static_cast<std::int32_t>(ninth);
}

// Up to this many words are written without the kernel set's vector loop.
constexpr std::size_t kFewWords = 8;

// The cells of w[0, count) in normal form, the length set from the top
// nonzero word's digit count rather than by a scan of the zero cells.
void cells_of_nine(const Word* w, std::size_t count, Cells& out)
{
    while (count > 1 && w[count - 1] == 0)
        --count;
    const std::size_t length = kDigits * (count - 1) + digit_count(w[count - 1]);
    if (count <= kFewWords) {
        out.resize(kDigits * count);
        std::int32_t* d = out.data();
        for (std::size_t j = 0; j < count; ++j, d += kDigits)
            cells_of_word(w[j], d);
    } else {
        // Each pair of words as three words of six digits, written by the
        // kernel set's put_words<6> (eight cells from each word's start).
        const std::size_t pairs = (count + 1) / 2;
        Scratch<Word, 3 * kStackWords / 2 + 3> six_words(3 * pairs);
        Word* sixes = six_words.data();
        for (std::size_t j = 0; j < pairs; ++j) {
            const Word low = w[2 * j], high = 2 * j + 1 < count ? w[2 * j + 1] : 0;
            const Word low_top = low / 1000000, high_top = high / 1000;
            sixes[3 * j] = low - low_top * 1000000;
            sixes[3 * j + 1] = low_top + (high - high_top * 1000) * 1000;
            sixes[3 * j + 2] = high_top;
        }
        out.resize(18 * pairs + 2);
        put_words_kernel<6>()(out.data(), sixes, 3 * pairs);
    }
    out.resize(length);
}

// x[0, count) times d < B, in place, for a product that fits. Each x[i] d
// splits into high and low words on its own; only a carry of one runs from
// word to word, low + previous high + carry being below 2 B.
void multiply_nine(Word* x, std::size_t count, Word d)
{
    Word previous = 0, carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Word low;
        const Word high = split_nine(Pair{x[i]} * d, low);
        Word sum = low + previous + carry;
        carry = sum >= kBase;
        sum -= carry * kBase;
        x[i] = sum;
        previous = high;
    }
    assert(previous == 0 && carry == 0 && "the product fits its words");
}

// w[from, m) -= qhat v[from, m), word by word off the borrow's chain, the
// borrow b and the previous product's high word carried in and out: with the
// product's low word lo < 2 B (split_nine without its correction, the high
// word then at most B - 2), t = w[i] + 3 B - lo - high[i-1] lies in [3, 4 B),
// and its split t = f B + r by a reciprocal is formed apart from b <= 4: the
// word is r - b, plus B when r < b, and the next borrow 3 - f, plus one when
// r < b (r >= 3 when f = 0, so b stays at most 4).
inline void subtract_product(Word* w, const Word* v, std::size_t from, std::size_t m, Word qhat, Word& borrow,
                             Word& previous)
{
    Word b = borrow, high_before = previous;
    for (std::size_t i = from; i < m; ++i) {
        const Pair p = Pair{qhat} * v[i];
        const Word high = static_cast<Word>((Pair{static_cast<Word>(p >> 29)} * kSplitReciprocal) >> 32);
        const Word low = static_cast<Word>(p) - high * kBase;  // below 2 B
        const Word t = w[i] + 3 * kBase - low - high_before;
        const Word f = static_cast<Word>((Pair{t >> 9} * kFourBReciprocal) >> 43);
        const Word rest = t - f * kBase;
        const Word under = rest < b;
        w[i] = rest - b + under * kBase;
        b = 3 - f + under;
        high_before = high;
    }
    borrow = b;
    previous = high_before;
}

#if defined(BIGINT_X86_KERNELS)
// Words w[0, k) of -3 to B - 1 brought into [0, B) by a carry of one from
// word to word, returned from the top.
inline Word settle_negative_words(Word* w, std::size_t k)
{
    Word carry = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const auto x = static_cast<std::int32_t>(w[i] - carry);
        carry = x < 0;
        w[i] = static_cast<Word>(x) + carry * kBase;
    }
    return carry;
}

// subtract_product on w[0, k), k a multiple of four, from no borrow, with
// AVX2: four words a step in 64-bit lanes, t, f and r as above, the high
// words and the borrows 3 - f moved up one lane (the top lane's into the
// next step's bottom one), and each word r - b without its correction. A
// word below zero (r < b, about one in 10^9) is corrected afterwards, by a
// pass that carries one from word to word.
__attribute__((target("avx2"))) void subtract_product_avx2(Word* w, const Word* v, std::size_t k, Word qhat,
                                                           Word& borrow, Word& previous)
{
    const __m256i q = _mm256_set1_epi64x(qhat);
    const __m256i reciprocal = _mm256_set1_epi64x(kSplitReciprocal);
    const __m256i base = _mm256_set1_epi64x(kBase);
    const __m256i three_bases = _mm256_set1_epi64x(3 * std::int64_t{kBase});
    const __m256i four_b_reciprocal = _mm256_set1_epi64x(kFourBReciprocal);
    const __m256i three = _mm256_set1_epi64x(3);
    const __m256i low_halves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    __m256i carried_high = _mm256_setzero_si256(), carried_borrow = _mm256_setzero_si256();
    __m256i negative = _mm256_setzero_si256();
    for (std::size_t i = 0; i < k; i += 4) {
        const __m256i vi = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i)));
        const __m256i wi = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i)));
        const __m256i p = _mm256_mul_epu32(vi, q);
        const __m256i high = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(p, 29), reciprocal), 32);
        const __m256i low = _mm256_sub_epi64(p, _mm256_mul_epu32(high, base));
        const __m256i high_up = _mm256_permute4x64_epi64(high, 0x93);  // lane j holds lane j - 1, lane 0 lane 3
        const __m256i high_before = _mm256_blend_epi32(high_up, carried_high, 0x03);
        carried_high = high_up;
        const __m256i t = _mm256_sub_epi64(_mm256_sub_epi64(_mm256_add_epi64(wi, three_bases), low), high_before);
        const __m256i f = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(t, 9), four_b_reciprocal), 43);
        const __m256i rest = _mm256_sub_epi64(t, _mm256_mul_epu32(f, base));
        const __m256i borrow_up = _mm256_permute4x64_epi64(_mm256_sub_epi64(three, f), 0x93);
        const __m256i word = _mm256_sub_epi64(rest, _mm256_blend_epi32(borrow_up, carried_borrow, 0x03));
        carried_borrow = borrow_up;
        negative = _mm256_or_si256(negative, word);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(word, low_halves)));
    }
    borrow = static_cast<Word>(_mm_cvtsi128_si32(_mm256_castsi256_si128(carried_borrow)));
    previous = static_cast<Word>(_mm_cvtsi128_si32(_mm256_castsi256_si128(carried_high)));
    if (_mm256_movemask_pd(_mm256_castsi256_pd(negative)) != 0)
        borrow += settle_negative_words(w, k);
}

// The same with SSE2, two words a step, for the portable kernel set.
__attribute__((target("sse2"))) void subtract_product_sse2(Word* w, const Word* v, std::size_t k, Word qhat,
                                                           Word& borrow, Word& previous)
{
    const __m128i q = _mm_set1_epi32(static_cast<int>(qhat));
    const __m128i reciprocal = _mm_set1_epi32(static_cast<int>(kSplitReciprocal));
    const __m128i base = _mm_set1_epi32(static_cast<int>(kBase));
    const __m128i three_bases = _mm_set1_epi64x(3 * std::int64_t{kBase});
    const __m128i four_b_reciprocal = _mm_set1_epi32(static_cast<int>(kFourBReciprocal));
    const __m128i three = _mm_set1_epi64x(3);
    const __m128i zero = _mm_setzero_si128();
    __m128i carried_high = zero, carried_borrow = zero, negative = zero;
    for (std::size_t i = 0; i < k; i += 2) {
        const __m128i vi = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + i)), zero);
        const __m128i wi = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + i)), zero);
        const __m128i p = _mm_mul_epu32(vi, q);
        const __m128i high = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(p, 29), reciprocal), 32);
        const __m128i low = _mm_sub_epi64(p, _mm_mul_epu32(high, base));
        const __m128i high_before = _mm_unpacklo_epi64(carried_high, high);  // lane 1 holds lane 0
        carried_high = _mm_unpackhi_epi64(high, high);
        const __m128i t = _mm_sub_epi64(_mm_sub_epi64(_mm_add_epi64(wi, three_bases), low), high_before);
        const __m128i f = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(t, 9), four_b_reciprocal), 43);
        const __m128i rest = _mm_sub_epi64(t, _mm_mul_epu32(f, base));
        const __m128i borrows = _mm_sub_epi64(three, f);
        const __m128i word = _mm_sub_epi64(rest, _mm_unpacklo_epi64(carried_borrow, borrows));
        carried_borrow = _mm_unpackhi_epi64(borrows, borrows);
        negative = _mm_or_si128(negative, word);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w + i), _mm_shuffle_epi32(word, 0x08));  // lanes' low halves
    }
    borrow = static_cast<Word>(_mm_cvtsi128_si32(carried_borrow));
    previous = static_cast<Word>(_mm_cvtsi128_si32(carried_high));
    if (_mm_movemask_pd(_mm_castsi128_pd(negative)) != 0)
        borrow += settle_negative_words(w, k);
}

// multiply_nine with AVX2, four words a step in 64-bit lanes, for the
// normalization of long operands: with the product's low word lo < 2 B
// (split_nine without its correction) and the lane below's high word h,
// t = lo + h < 3 B splits as f B + r by the reciprocal of subtract_product,
// and the word is r plus the lane below's f <= 2, both moved up one lane. A
// word of B or B + 1 (r >= B - 2, rare) is settled afterwards by a pass that
// carries one from word to word. Words from k on, k rounded down to a
// multiple of four, are left to the scalar loop, with the high word and the
// carry (up to three) that enter the first of them.
__attribute__((target("avx2"))) void multiply_nine_avx2(Word* x, std::size_t count, Word d)
{
    const std::size_t k = count / 4 * 4;
    const __m256i factor = _mm256_set1_epi64x(d);
    const __m256i reciprocal = _mm256_set1_epi64x(kSplitReciprocal);
    const __m256i base = _mm256_set1_epi64x(kBase);
    const __m256i below_base = _mm256_set1_epi64x(kBase - 1);
    const __m256i four_b_reciprocal = _mm256_set1_epi64x(kFourBReciprocal);
    __m256i carried_high = _mm256_setzero_si256(), carried_f = _mm256_setzero_si256();
    __m256i over = _mm256_setzero_si256();
    for (std::size_t i = 0; i < k; i += 4) {
        const __m256i xi = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)));
        const __m256i p = _mm256_mul_epu32(xi, factor);
        const __m256i high = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(p, 29), reciprocal), 32);
        const __m256i low = _mm256_sub_epi64(p, _mm256_mul_epu32(high, base));
        const __m256i high_up = _mm256_permute4x64_epi64(high, 0x93);  // lane j holds lane j - 1, lane 0 lane 3
        const __m256i t = _mm256_add_epi64(low, _mm256_blend_epi32(high_up, carried_high, 0x03));
        carried_high = high_up;
        const __m256i f = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(t, 9), four_b_reciprocal), 43);
        const __m256i rest = _mm256_sub_epi64(t, _mm256_mul_epu32(f, base));
        const __m256i f_up = _mm256_permute4x64_epi64(f, 0x93);
        const __m256i word = _mm256_add_epi64(rest, _mm256_blend_epi32(f_up, carried_f, 0x03));
        carried_f = f_up;
        over = _mm256_or_si256(over, _mm256_cmpgt_epi64(word, below_base));
        const __m256i halves = _mm256_permute4x64_epi64(_mm256_shuffle_epi32(word, 0x08), 0x08);  // lanes' low halves
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), _mm256_castsi256_si128(halves));
    }
    Word previous = static_cast<Word>(_mm_cvtsi128_si32(_mm256_castsi256_si128(carried_high)));
    Word carry = static_cast<Word>(_mm_cvtsi128_si32(_mm256_castsi256_si128(carried_f)));
    if (!_mm256_testz_si256(over, over)) {
        Word up = 0;
        for (std::size_t i = 0; i < k; ++i) {
            const Word y = x[i] + up;
            up = y >= kBase;
            x[i] = y - up * kBase;
        }
        carry += up;
    }
    for (std::size_t i = k; i < count; ++i) {
        Word low;
        const Word high = split_nine(Pair{x[i]} * d, low);
        Word sum = low + previous + carry;  // below 2 B + 3
        carry = 0;
        while (sum >= kBase) {
            sum -= kBase;
            ++carry;
        }
        x[i] = sum;
        previous = high;
    }
    assert(previous == 0 && carry == 0 && "the product fits its words");
}

// Whether the portable set may take SSE2 (every x86-64; 32-bit x86 asks the
// processor).
bool sse2_words()
{
#if defined(__x86_64__) || defined(__SSE2__)
    return true;
#else
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
#endif
}
#endif

#if defined(BIGINT_X86_KERNELS)
// --- Algorithm D with delayed carries (AVX2) --------------------------------
//
// The word-to-word borrow and the split of each product cost most of a step
// (some twenty vector operations for four words). Here each position of the
// window is a signed 64-bit accumulator that takes the whole product qhat
// v[i] off, one 32 x 32-bit product and a subtraction; carries are settled
// only where the next estimate reads them (the window's top three
// positions, every step) and over the whole window every kNineSettleSteps
// steps, as the 18-digit schoolbook does with 128-bit accumulators
// (schoolbook_wide.cpp, divide_delayed, which gives the estimate's bounds).
// With B = 10^9 the positions below the estimate's three move the window by
// less than 2 K B^(m-1) for K steps since the last settling, so qhat =
// floor(N / V), V = v[m-1] B + v[m-2], is within one of the window's
// quotient word, every quotient word in (-0.01 B, 1.01 B) and every product
// below 1.01 B^2 in magnitude. The quotient's signed words and the last
// remainder are settled at the end.
using Position = std::int64_t;

// A position takes at most this many products between two settlings:
// 8 (1.01 B^2) + 3 B plus a carry stays below 2^63 (9.22 B^2).
constexpr std::size_t kNineSettleSteps = 8;

// x = c B + low with low in [0, B), for any 64-bit x; returns c. With x =
// h 2^32 + l (h signed) and 2^32 = 4 B + c0, x = 4 h B + (h c0 + l), the
// second term below 6.4 10^17 < B^2 in magnitude: biased by B^2 it splits
// by split_nine<2>, no division.
inline Position split_position(Position x, Word& low)
{
    constexpr Word kC0 = static_cast<Word>((Pair{1} << 32) - 4 * Pair{kBase});
    constexpr Position kSquare = Position{kBase} * kBase;
    const auto h = static_cast<std::int32_t>(x >> 32);
    const Position y = Position{h} * kC0 + static_cast<Word>(x) + kSquare;  // in (0, 2 B^2)
    return Position{4} * h + split_nine<2>(static_cast<Pair>(y), low) - kBase;
}

// Positions [from, to] of acc into [0, B), their carries moved up to to + 1.
inline void settle_positions(Position* acc, std::size_t from, std::size_t to)
{
    for (std::size_t p = from; p <= to; ++p) {
        Word low;
        acc[p + 1] += split_position(acc[p], low);
        acc[p] = low;
    }
}

// Positions [from, to] of acc brought near zero, each into [0, 2.41 B)
// plus the carry of the one below it (below 12 B in magnitude), the top
// carry added to to + 1: every split reads a position as it was, so no chain
// runs through them, and four are split a step as in split_position, the
// reciprocal's estimate left uncorrected. This is all the bound on the
// positions needs.
__attribute__((target("avx2"))) void reduce_positions_avx2(Position* acc, std::size_t from, std::size_t to)
{
    constexpr Word kC0 = static_cast<Word>((Pair{1} << 32) - 4 * Pair{kBase});
    const __m256i c0 = _mm256_set1_epi64x(kC0);
    const __m256i square = _mm256_set1_epi64x(Position{kBase} * kBase);
    const __m256i reciprocal = _mm256_set1_epi64x(kSplitReciprocal);
    const __m256i base = _mm256_set1_epi64x(kBase);
    const __m256i four = _mm256_set1_epi64x(4);
    const __m256i low_words = _mm256_set1_epi64x(0xFFFFFFFF);
    __m256i carried = _mm256_setzero_si256();
    std::size_t p = from;
    for (; p + 4 <= to + 1; p += 4) {
        __m256i* at = reinterpret_cast<__m256i*>(acc + p);
        const __m256i x = _mm256_loadu_si256(at);
        const __m256i h = _mm256_srli_epi64(x, 32);  // each lane's low half: the signed high word
        const __m256i y = _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epi32(h, c0), _mm256_and_si256(x, low_words)),
                                           square);
        const __m256i c = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(y, 29), reciprocal), 32);
        const __m256i low = _mm256_sub_epi64(y, _mm256_mul_epu32(c, base));
        const __m256i carry = _mm256_sub_epi64(_mm256_add_epi64(_mm256_mul_epi32(h, four), c), base);
        const __m256i carry_up = _mm256_permute4x64_epi64(carry, 0x93);  // lane j holds lane j - 1, lane 0 lane 3
        _mm256_storeu_si256(at, _mm256_add_epi64(low, _mm256_blend_epi32(carry_up, carried, 0x03)));
        carried = carry_up;
    }
    Position incoming;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&incoming), _mm256_castsi256_si128(carried));
    for (; p <= to; ++p) {
        Word low;
        const Position carry = split_position(acc[p], low);
        acc[p] = low + incoming;
        incoming = carry;
    }
    acc[to + 1] += incoming;
}

// floor((n B + a2) / (v1 B + v2)) for 0 <= n < v1 2^32, v1 = top.top >=
// B / 2: floor(n / v1) by the top word's reciprocal (by one division of two
// words by one for n >= v1 B, a quotient word of B or more), lowered while
// it times V exceeds n B + a2 (Knuth's test of step D3, at most twice).
inline Word estimate_nonnegative(Pair n, Word a2, const TopWord& top, Word v2)
{
    Word rest, q;
    if (n < Pair{top.top} * kBase)
        q = top.divide(n, rest);
    else
        q = divide_halves(static_cast<Word>(n >> 32), static_cast<Word>(n), top.top, rest);
    Pair rhat = rest;
    while (Pair{q} * v2 > rhat * kBase + a2) {
        --q;
        rhat += top.top;
    }
    return q;
}

// floor(N / V) for N = (t B + a1) B + a2 of either sign: for N < 0, by
// floor(N / V) = -floor((-N - 1) / V) - 1, where -N - 1 = (-(t B + a1) - 1) B
// + (B - 1 - a2).
inline std::int32_t estimate_signed(Position t, Word a1, Word a2, const TopWord& top, Word v2)
{
    const Position n = t * kBase + a1;
    if (n >= 0)
        return static_cast<std::int32_t>(estimate_nonnegative(static_cast<Pair>(n), a2, top, v2));
    return -static_cast<std::int32_t>(estimate_nonnegative(static_cast<Pair>(-n - 1), kBase - 1 - a2, top, v2)) - 1;
}

// w[0, m) += v[0, m), the carry out of the top returned.
inline Word add_divisor(Word* w, const Word* v, std::size_t m)
{
    Word carry = 0;
    for (std::size_t i = 0; i < m; ++i) {
        Word s = w[i] + v[i] + carry;
        carry = s >= kBase;
        s -= carry * kBase;
        w[i] = s;
    }
    return carry;
}

// Steps D3 to D7 on the normalized u[0, count) and v[0, m), m >= 3, with
// delayed carries: the quotient's words to q[0, count - m), u left as the
// normalized remainder, as division_steps leaves them.
__attribute__((target("avx2"))) void divide_delayed_avx2(Word* u, std::size_t count, const Word* v, std::size_t m,
                                                         Word* quotient)
{
    assert(m >= 3 && v[m - 1] >= kBase / 2);
    Scratch<Position, 2 * kStackWords + 2> positions(count + 1);
    Position* acc = positions.data();
    for (std::size_t i = 0; i < count; ++i)
        acc[i] = u[i];
    acc[count] = 0;
    const TopWord top_word(v[m - 1]);
    const Word v2 = v[m - 2];
    std::size_t since_settled = 0;
    for (std::size_t j = count - m; j-- > 0;) {
        // The window is acc[j, j + m + 1]; acc[j + m + 1] holds the top the
        // step before read, which its products did not reach.
        if (++since_settled == kNineSettleSteps) {
            reduce_positions_avx2(acc, j, j + m - 3);
            since_settled = 0;
        }
        Word a2, a1;
        acc[j + m - 1] += split_position(acc[j + m - 2], a2);
        acc[j + m - 2] = a2;
        acc[j + m] += split_position(acc[j + m - 1], a1) + acc[j + m + 1] * kBase;
        acc[j + m - 1] = a1;
        acc[j + m + 1] = 0;
        const std::int32_t qhat = estimate_signed(acc[j + m], a1, a2, top_word, v2);
        assert(qhat > -static_cast<std::int32_t>(kBase / 50) && qhat < static_cast<std::int32_t>(kBase + kBase / 50));
        quotient[j] = static_cast<Word>(qhat);
        // Four positions a step: the divisor's words widened to 64-bit lanes
        // and multiplied by the signed qhat (vpmuldq). The top two, which the
        // estimates write in 32-bit halves, take theirs one at a time, so
        // that no vector load waits for those stores.
        Position* w = acc + j;
        const __m256i q = _mm256_set1_epi32(qhat);  // vpmuldq reads each lane's low half
        std::size_t i = 0;
        for (; i + 4 <= m - 2; i += 4) {
            const __m256i vi = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i)));
            __m256i* at = reinterpret_cast<__m256i*>(w + i);
            _mm256_storeu_si256(at, _mm256_sub_epi64(_mm256_loadu_si256(at), _mm256_mul_epi32(vi, q)));
        }
        for (; i < m; ++i)
            w[i] -= Position{qhat} * v[i];
    }
    // The remainder acc[0, m] into words, brought into [0, v).
    settle_positions(acc, 0, m);
    acc[m] += acc[m + 1] * kBase;
    for (std::size_t i = 0; i < m; ++i)
        u[i] = static_cast<Word>(acc[i]);
    Position top = acc[m];
    auto low_words_not_below_v = [&] {
        for (std::size_t i = m; i-- > 0;) {
            if (u[i] != v[i])
                return u[i] > v[i];
        }
        return true;
    };
    std::int32_t adjust = 0;
    while (top < 0) {  // add v back
        top += add_divisor(u, v, m);
        --adjust;
    }
    while (top > 0 || low_words_not_below_v()) {  // take v off
        Word borrow = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const Word take = v[i] + borrow;
            borrow = u[i] < take;
            u[i] = u[i] - take + borrow * kBase;
        }
        top -= borrow;
        ++adjust;
    }
    assert(top == 0);
    u[m] = 0;
    // The quotient's signed words into [0, B), from the bottom: each word
    // with its carry lies in (-0.02 B, 1.02 B), one correction.
    std::int32_t carry = adjust;
    for (std::size_t j = 0; j < count - m; ++j) {
        std::int32_t x = static_cast<std::int32_t>(quotient[j]) + carry;
        carry = 0;
        if (x < 0) {
            x += static_cast<std::int32_t>(kBase);
            carry = -1;
        } else if (x >= static_cast<std::int32_t>(kBase)) {
            x -= static_cast<std::int32_t>(kBase);
            carry = 1;
        }
        quotient[j] = static_cast<Word>(x);
    }
    assert(carry == 0 && "the quotient fits its words");
}
#endif

// The vector multiply-and-subtract for a step loop: none, SSE2 or AVX2.
enum class StepWords { plain, sse2, avx2 };

// Steps D3 to D7 of Algorithm D on the normalized u[0, count) and v[0, m):
// the quotient's words to q[0, count - m), u left as the normalized
// remainder. Inlined whole into one function per StepWords (steps_plain,
// steps_sse2, steps_avx2, each compiled for its instruction set), so that the
// vector multiply-and-subtract is inlined in the step and the choice is made
// once a division rather than once a step.
template <StepWords kWords>
inline void division_steps(Word* u, std::size_t count, const Word* v, std::size_t m, Word* quotient)
{
    const Word top = v[m - 1], next = v[m - 2];
    const TopWord estimate(top);
    for (std::size_t j = count - m; j-- > 0;) {
        Word* w = u + j;  // the window w[0, m], below v B
        Word qhat, rhat;
        if (w[m] >= top) {  // w[m] == top: the estimate B - 1, its remainder w[m-1] + top < 2 B
            qhat = kBase - 1;
            rhat = w[m - 1] + top;
        } else {
            qhat = estimate.divide(w[m], w[m - 1], rhat);
        }
        while (rhat < kBase && Pair{qhat} * next > Pair{rhat} * kBase + w[m - 2]) {
            --qhat;
            rhat += top;
        }
        Word borrow = 0, previous = 0;
        std::size_t done = 0;
#if defined(BIGINT_X86_KERNELS)
        if constexpr (kWords == StepWords::avx2) {
            done = m / 4 * 4;
            subtract_product_avx2(w, v, done, qhat, borrow, previous);
        } else if constexpr (kWords == StepWords::sse2) {
            done = m / 2 * 2;
            subtract_product_sse2(w, v, done, qhat, borrow, previous);
        }
#endif
        subtract_product(w, v, done, m, qhat, borrow, previous);
        borrow += previous;
        if (w[m] < borrow) {  // qhat was one too many (step D6)
            --qhat;
            Word carry = 0;
            for (std::size_t i = 0; i < m; ++i) {
                Word s = w[i] + v[i] + carry;
                carry = s >= kBase;
                s -= carry * kBase;
                w[i] = s;
            }
            borrow -= carry;
        }
        w[m] -= borrow;
        assert(w[m] == 0 && "the window's top word is used up");
        quotient[j] = qhat;
    }
}

// flatten inlines division_steps and, inside it, the vector kernel, whose
// instruction set the function's own includes.
__attribute__((flatten)) void steps_plain(Word* u, std::size_t count, const Word* v, std::size_t m, Word* quotient)
{
    division_steps<StepWords::plain>(u, count, v, m, quotient);
}

#if defined(BIGINT_X86_KERNELS)
__attribute__((target("sse2"), flatten)) void steps_sse2(Word* u, std::size_t count, const Word* v, std::size_t m,
                                                         Word* quotient)
{
    division_steps<StepWords::sse2>(u, count, v, m, quotient);
}

__attribute__((target("avx2"), flatten)) void steps_avx2(Word* u, std::size_t count, const Word* v, std::size_t m,
                                                         Word* quotient)
{
    division_steps<StepWords::avx2>(u, count, v, m, quotient);
}
#endif

// Algorithm D on words: u[0, count) by v[0, m), m >= 2, v[m - 1] != 0, the
// top m words of u below v (u[count - 1] = 0 does it). The quotient's words
// go to q[0, count - m), the remainder's to u[0, m) when wanted (else u is
// left as the remainder times the normalizing factor); v is left
// normalized.
void divide_nine_words(Word* u, std::size_t count, Word* v, std::size_t m, Word* quotient,
                       bool remainder = true)
{
    const Word d = kBase / (v[m - 1] + 1);
    if (d > 1) {
#if defined(BIGINT_X86_KERNELS)
        if (chosen_isa() != Isa::scalar) {
            multiply_nine_avx2(u, count, d);
            multiply_nine_avx2(v, m, d);
        } else
#endif
        {
            multiply_nine(u, count, d);
            multiply_nine(v, m, d);
        }
    }
    assert(m >= 2 && v[m - 1] >= kBase / 2 && "a normalized divisor of two words or more");
#if defined(BIGINT_X86_KERNELS)
    if (chosen_isa() != Isa::scalar && m >= 3 && m >= nine_delayed_carries_words)
        divide_delayed_avx2(u, count, v, m, quotient);
    else if (chosen_isa() != Isa::scalar)
        steps_avx2(u, count, v, m, quotient);
    else if (sse2_words())
        steps_sse2(u, count, v, m, quotient);
    else
        steps_plain(u, count, v, m, quotient);
#else
    steps_plain(u, count, v, m, quotient);
#endif
    if (d > 1 && remainder) {
        Word rest = 0;
        for (std::size_t i = m; i-- > 0;)
            u[i] = divide_two(rest, u[i], d, rest);
        assert(rest == 0 && "the normalized remainder is a multiple of d");
    }
}

}  // namespace

namespace {

// nine_digit_divide, the remainder's cells into *r unless it is null.
void divide_nine(const Cells& a, const Cells& b, Cells& q, Cells* r)
{
    assert(b.size() >= kMinDivisorCells && compare(a, b) >= 0);
    const std::size_t m = (b.size() + kDigits - 1) / kDigits;
    // One word above the dividend's own, zero, so that the first window's
    // top is below the divisor and the normalized dividend fits.
    const std::size_t count = (a.size() + kDigits - 1) / kDigits + 1;
    Scratch<Word, 2 * kStackWords> scratch(count + m + (count - m));
    Word* u = scratch.data();
    Word* v = u + count;
    Word* quotient = v + m;
    nine_words_of(a, u, count);
    nine_words_of(b, v, m);
    divide_nine_words(u, count, v, m, quotient, r != nullptr);
    cells_of_nine(quotient, count - m, q);
    if (r != nullptr)
        cells_of_nine(u, m, *r);
}

// divide_nine_words for m = 2, the running remainder R < V = v[1] B + v[0]
// one 64-bit word between steps (V < B^2 < 2^60): the estimate q^ of R B +
// u[j] is floor(R / v[1]) by the top word's reciprocal (B - 1 when R >=
// v[1] B), q <= q^ <= q + 2 by Theorem B, and R B + u[j] - q^ V, in [-2 V,
// V), is formed modulo 2^64 and raised by V while below zero.
void divide_by_two_nine_words(Word* u, std::size_t count, Word* v, Word* quotient)
{
    const Word d = kBase / (v[1] + 1);
    if (d > 1) {
        multiply_nine(u, count, d);
        multiply_nine(v, 2, d);
    }
    const TopWord estimate(v[1]);
    const Pair divisor = Pair{v[1]} * kBase + v[0];
    const Pair top_times_base = Pair{v[1]} * kBase;
    Pair rest = Pair{u[count - 1]} * kBase + u[count - 2];  // below V
    for (std::size_t j = count - 2; j-- > 0;) {
        Word qhat = kBase - 1;
        if (rest < top_times_base) {
            Word unused;
            qhat = estimate.divide(rest, unused);
        }
        auto r = static_cast<std::int64_t>(rest * kBase + u[j] - Pair{qhat} * divisor);
        while (r < 0) {
            r += static_cast<std::int64_t>(divisor);
            --qhat;
        }
        rest = static_cast<Pair>(r);
        quotient[j] = qhat;
    }
    Word low;
    const Word high = split_nine(rest, low);
    u[1] = high;
    u[0] = low;
    if (d > 1) {
        Word carry = 0;
        for (std::size_t i = 2; i-- > 0;)
            u[i] = divide_two(carry, u[i], d, carry);
        assert(carry == 0 && "the normalized remainder is a multiple of d");
    }
}

// Divisors d >= 2^32, which the words' hardware division cannot take: the
// dividend K cells a step, K the most with d 10^K < 2^64 (1 to 9 for 2^32 <=
// d < 1.8 10^18), x = r 10^K + c < d 10^K for the remainder r < d so far and
// the step's cells c, split by Barrett's estimate with m = floor((2^64 - 1)
// / d) < 2^32: floor(x m / 2^64) is floor(x / d) or one below it (2^64 - d m
// <= d leaves x m / 2^64 short of x / d by less than x / 2^64 < 1), and
// takes two 32 x 32-bit products, q d two more. No normalization, no words
// of the divisor, and cells read straight into each step.
struct WideDivisor {
    Pair d;
    Word m;
    explicit WideDivisor(Pair divisor) : d(divisor)
    {
        assert(d >> 32 != 0);
        // With d normalized to D = d 2^s, D1 = floor(D / 2^32) >= 2^31, the
        // estimate floor((2^s - 1, 2^32 - 1) / D1) of floor((2^64 - 1) 2^s /
        // D) = m by the top words is m, m + 1 or m + 2 (Knuth, TAOCP 4.3.1,
        // Theorem B), and q D <= (2^64 - 1) 2^s exactly when q d <= 2^64 - 1.
        auto fits = [divisor](Word q) {
            const Pair low = Pair{q} * static_cast<Word>(divisor);
            return (Pair{q} * static_cast<Word>(divisor >> 32) + (low >> 32)) >> 32 == 0;
        };
        const int s = std::countl_zero(static_cast<Word>(divisor >> 32));
        Word unused;
        m = divide_halves((Word{1} << s) - 1, ~Word{0}, static_cast<Word>((divisor << s) >> 32), unused);
        while (!fits(m))
            --m;
    }
    // floor(x / d) and x mod d, for x < d 2^32.
    Word divide(Pair x, Pair& rest) const
    {
        const Pair low = Pair{static_cast<Word>(x)} * m;
        const Word q = static_cast<Word>((Pair{static_cast<Word>(x >> 32)} * m + (low >> 32)) >> 32);
        // r = x - q d lies in [0, 2 d), 2 d < 2^63: the correction by the
        // sign of r - d, with no branch (about half the steps take it).
        const Pair t = x - Pair{q} * d - d;
        const Word below = static_cast<Word>(static_cast<std::int32_t>(t >> 32) >> 31);  // all ones for r < d
        rest = t + (d & (Pair{below} << 32 | below));
        return q + 1 + below;
    }
};

// a's cells K a step by d, the remainder returned, the quotient's cells to
// *quotient unless it is null (which may be a: every cell is read first).
template <std::size_t K>
Pair divide_in_steps(const Cells& a, const WideDivisor& d, Cells* quotient)
{
    constexpr Word kStep = bigint_detail::power_of_ten(static_cast<int>(K));
    const std::int32_t* cells = a.data();
    const std::size_t n = a.size(), whole = n / K;
    Word top = 0;  // below 10^K < 2^32 <= d: the top step's quotient is 0
    for (std::size_t i = n; i-- > K * whole;)
        top = top * 10 + static_cast<Word>(cells[i]);
    Pair r = top;
    if (quotient == nullptr) {
        for (std::size_t j = whole; j-- > 0;)
            d.divide(r * kStep + word_of<K, Word>(cells + K * j), r);
        return r;
    }
    Scratch<Word, kStackWords> steps(whole + 1);
    Word* q = steps.data();
    for (std::size_t j = whole; j-- > 0;)
        q[j] = d.divide(r * kStep + word_of<K, Word>(cells + K * j), r);
    if constexpr (K == kDigits) {
        cells_of_nine(q, std::max<std::size_t>(whole, 1), *quotient);
    } else {
        // Eight cells a step from the bottom, the zeros above K overwritten
        // by the next step's.
        q[whole] = 0;
        quotient->resize(K * whole + 8);
        std::int32_t* out = quotient->data();
        for (std::size_t j = 0; j <= whole; ++j)
            put_eight_digits(out + K * j, q[j]);
        quotient->resize(std::max<std::size_t>(K * whole, 1));
        trim(*quotient);
    }
    return r;
}

// divide_in_steps<k>, 1 <= k <= 9.
using StepDivision = Pair (*)(const Cells&, const WideDivisor&, Cells*);
template <std::size_t... K>
constexpr std::array<StepDivision, sizeof...(K)> step_divisions(std::index_sequence<K...>)
{
    return {&divide_in_steps<K + 1>...};
}
constexpr auto kStepDivisions = step_divisions(std::make_index_sequence<kDigits>());

}  // namespace

std::uint64_t wide_word_divide(const Cells& a, std::uint64_t d, std::size_t digits, Cells* quotient)
{
    // d 10^k < 2^64 for k = 19 - D, D the digits of d (d < 10^D); for
    // k = 20 - D when d is below that bound too.
    assert(d >> 32 != 0 && digits == digit_count(d) && digits < 19);
    const std::size_t k = 19 - digits;
    return kStepDivisions[k + (k < kDigits && d <= kStepBounds.bound[k + 1]) - 1](a, WideDivisor(d), quotient);
}

namespace {

}  // namespace

void nine_digit_cells(std::uint64_t v, Cells& out)
{
    // v = (top B + high) 2^32 + low; (high 2^32 + low) = q B + w[0], and
    // floor(v / B) = top 2^32 + q = w[2] B + w[1]: divisions of two words by
    // one, top < 19 and high below B, the second only for v >= B^2.
    Word w[3] = {static_cast<Word>(v), 0, 0};
    std::size_t words = 1;
    if (const auto high = static_cast<Word>(v >> 32); high != 0 || w[0] >= kBase) {
        const Word top = high / kBase;
        const Word q = divide_halves(high - top * kBase, static_cast<Word>(v), kBase, w[0]);
        w[1] = q;
        words = 2;
        if (top != 0 || q >= kBase) {
            w[2] = divide_halves(top, q, kBase, w[1]);
            words = 3;
        }
    }
    out.resize(kDigits * words);
    std::int32_t* d = out.data();
    for (std::size_t j = 0; j < words; ++j)
        cells_of_word(w[j], d + kDigits * j);
    std::size_t top_digits = 1;  // of the top word, without a 64-bit count
    for (Word power = 10; power <= 100000000; power *= 10)
        top_digits += w[words - 1] >= power;
    out.resize(kDigits * (words - 1) + top_digits);
}

void nine_digit_divide(const Cells& a, const Cells& b, Cells& q, Cells& r) { divide_nine(a, b, q, &r); }

void nine_digit_quotient(const Cells& a, const Cells& b, Cells& q) { divide_nine(a, b, q, nullptr); }

std::uint64_t nine_digit_short_divide(const Cells& a, std::uint64_t d, Cells* quotient)
{
    assert(d != 0 && "a divisor of zero is refused before");
    const std::size_t words = (a.size() + kDigits - 1) / kDigits;
    if (d >> 32 == 0) {
        // r B + w < d B <= d 2^32 for r < d: one division of two words by one
        // a word, its quotient below B.
        const auto divisor = static_cast<Word>(d);
        const std::int32_t* cells = a.data();
        const std::size_t full = a.size() / kDigits;
        Word top = 0;
        for (std::size_t i = a.size(); i-- > kDigits * full;)
            top = top * 10 + static_cast<Word>(cells[i]);
        const Word high = top / divisor;
        Word rest = top - high * divisor;
        if (quotient != nullptr) {
            quotient->resize(kDigits * words);  // a's cells above kDigits full stay read
            cells = a.data();  // the quotient may be a, its block grown
        }
        std::int32_t* out = quotient != nullptr ? quotient->data() : nullptr;
        if (out != nullptr && full < words)
            cells_of_word(high, out + kDigits * full);
        for (std::size_t j = full; j-- > 0;) {
            const Word w = word_of<9, Word>(cells + kDigits * j);  // read before its cells are written
            const Word qj = divide_two(rest, w, divisor, rest);
            if (out != nullptr)
                cells_of_word(qj, out + kDigits * j);
        }
        if (quotient != nullptr)
            trim(*quotient);
        return rest;
    }
    if (const std::size_t digits = digit_count(d); digits < 19 && wide_divisor_steps)
        return wide_word_divide(a, d, digits, quotient);
    // d of 19 or 20 digits (or the steps off): two or three words, Algorithm D.
    Word v[3];
    std::size_t m = 0;
    for (std::uint64_t x = d; x != 0; ++m) {
        const std::uint64_t high = Decimal<9>::divide(x);
        v[m] = static_cast<Word>(x - high * kBase);
        x = high;
    }
    const std::size_t count = std::max(words, m) + 1;
    Scratch<Word, 2 * kStackWords> scratch(count + (count - m));
    Word* u = scratch.data();
    Word* q = u + count;
    nine_words_of(a, u, count);
    if (m == 2)
        divide_by_two_nine_words(u, count, v, q);
    else
        divide_nine_words(u, count, v, m, q);
    if (quotient != nullptr)
        cells_of_nine(q, count - m, *quotient);
    std::uint64_t rest = 0;
    for (std::size_t i = m; i-- > 0;)
        rest = rest * kBase + u[i];
    return rest;
}
}  // namespace bigint_detail::division
