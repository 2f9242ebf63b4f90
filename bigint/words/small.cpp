// Short products by product scanning (words/small.h): the operands become
// words of kSmallWordDigits digits, column k of the product takes the sum of
// x[k - i] y[i] and the carry out of column k - 1, and leaves one word of the
// product and the next carry. Every column's word is split into words of
// eight digits and all of them written as cells in one pass (digits/put.h),
// eight cells a word, the cells above the product's n + m trimmed after.
// On 64-bit builds with vector kernels (SSE2, AVX2 and AVX-512 on x86-64),
// longer operands go through words of eight digits and the vector rows
// kernel instead (vector_product below), and on the AVX2 and AVX-512 sets
// operands of up to 32 cells (one or two words a side) are read and their
// product written with AVX2, both operands in one pass, and those of up to
// 64 cells (three or four words) read so.
#include "words/small.h"

#include "digits/machine_word.h"
#include "digits/pack.h"
#include "digits/put.h"
#include "digits/tens.h"
#include "digits/word_divider.h"
#include "isa.h"
#include "tuning.h"
#include "words/words.h"

// The short products' AVX2 forms where x86-64 builds have the AVX2 kernels.
#if defined(BIGINT_X86_64_KERNELS) && defined(__SIZEOF_INT128__)
#define BIGINT_SMALL_PRODUCT_AVX2 1
#define SMALL_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define SMALL_AVX2
#endif

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace bigint_detail::words {

namespace {

constexpr std::size_t kMaxWords = kSmallProductCells / kSmallWordDigits;
constexpr std::uint64_t kEight = Decimal<8>::base;

// The words of kSmallWordDigits cells each of c's cells, the last one from
// the cells left; returns their count.
std::size_t pack_small_words(const Cells& c, std::uint64_t* words)
{
    const std::int32_t* const cells = c.data();
    const std::size_t n = c.size();
#if defined(BIGINT_X86_64)
    pack_sixteen(cells, n, c.capacity(), words);
    return (n + 15) / 16;
#else
    std::uint32_t eights[2 * kMaxWords + 1];
    const std::size_t count = (n + 7) / 8;
    pack_words<8>(cells, n, eights);
    if constexpr (kSmallWordDigits == 8) {
        std::copy(eights, eights + count, words);
        return count;
    }
    eights[count] = 0;
    for (std::size_t j = 0; 2 * j < count; ++j)
        words[j] = eights[2 * j] + std::uint64_t{eights[2 * j + 1]} * kEight;
    return (count + 1) / 2;
#endif
}

// The product of x[0, wa) and y[0, wb) as 2 (wa + wb) words of eight digits
// (kSmallWordDigits = 16) or wa + wb (8), least significant first.
void column_product(const std::uint64_t* x, std::size_t wa, const std::uint64_t* y,
                    std::size_t wb, std::uint32_t* eights)
{
    assert(wa > 0 && wb > 0 && std::min(wa, wb) <= 400 && "column sums below 2^115");
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k + 1 < wa + wb; ++k) {
        const std::size_t from = k >= wa ? k - wa + 1 : 0, to = k < wb ? k + 1 : wb;
#if defined(__SIZEOF_INT128__)
        // Words below 10^16: a column takes at most 400 products below 10^32
        // and a carry below 2^64, under the 2^115 that WideDecimal<16> takes.
        // Two sums side by side, so that the additions of one product need
        // not wait for those of the one before.
        Wide128 t = carry, u = 0;
        const std::uint64_t* xi = x + (k - from);  // x[k - i] for y[i], i from `from`
        const std::uint64_t* yi = y + from;
        std::size_t count = to - from;
        for (; count >= 4; count -= 4, xi -= 4, yi += 4) {
            t += static_cast<Wide128>(xi[0]) * yi[0];
            u += static_cast<Wide128>(xi[-1]) * yi[1];
            t += static_cast<Wide128>(xi[-2]) * yi[2];
            u += static_cast<Wide128>(xi[-3]) * yi[3];
        }
        for (; count > 0; --count, --xi, ++yi)
            t += static_cast<Wide128>(xi[0]) * yi[0];
        t += u;
        std::uint64_t word;
        carry = WideDecimal<16>::divide(t, word);
        const std::uint64_t high = Decimal<8>::divide(word);
        eights[2 * k] = static_cast<std::uint32_t>(word - high * kEight);
        eights[2 * k + 1] = static_cast<std::uint32_t>(high);
#else
        // Words below 10^8: at most 13 products below 10^16 and a carry below
        // 1.3 10^9, far inside 64 bits.
        std::uint64_t t = carry;
        for (std::size_t i = from; i < to; ++i)
            t += std::uint64_t{static_cast<std::uint32_t>(x[k - i])} * static_cast<std::uint32_t>(y[i]);
#if defined(BIGINT_X86_32_KERNELS)
        // t < 1.4 10^17 < 2^32 10^8: the quotient fits the one 64-by-32-bit
        // division of the processor, in place of Decimal<8>'s high half of
        // a 64 x 64-bit product from four 32-bit ones (about 27 instructions).
        std::uint32_t r;
        carry = divide_halves(static_cast<std::uint32_t>(t >> 32), static_cast<std::uint32_t>(t),
                              static_cast<std::uint32_t>(kEight), r);
        eights[k] = r;
#else
        carry = Decimal<8>::divide(t);
        eights[k] = static_cast<std::uint32_t>(t - carry * kEight);
#endif
#endif
    }
    // The top column is the carry alone, below one word: the product has at
    // most n + m digits.
    if constexpr (kSmallWordDigits == 16) {
        const std::uint64_t high = Decimal<8>::divide(carry);
        eights[2 * (wa + wb) - 2] = static_cast<std::uint32_t>(carry - high * kEight);
        eights[2 * (wa + wb) - 1] = static_cast<std::uint32_t>(high);
    } else {
        eights[wa + wb - 1] = static_cast<std::uint32_t>(carry);
    }
}

#if defined(__SIZEOF_INT128__)
// column_product for operands of exactly W words each (zero words on top
// allowed), its loops of fixed length unrolled by the compiler: the loop
// control of the general one costs more than the products at these sizes
// (callgrind, x = a * b, 80 and 90 digits: 1,502 and 1,807 instructions in
// the general loops, 1,283 and 1,329 as six words a side).
template <std::size_t W>
void fixed_column_product(const std::uint64_t* x, const std::uint64_t* y, std::uint32_t* eights)
{
    std::uint64_t carry = 0;
#pragma GCC unroll 14
    for (std::size_t k = 0; k < 2 * W; ++k) {
        Wide128 t = carry;
#pragma GCC unroll 7
        for (std::size_t i = k >= W ? k - W + 1 : 0; i < W && i <= k; ++i)
            t += static_cast<Wide128>(x[k - i]) * y[i];
        std::uint64_t word;
        carry = WideDecimal<16>::divide(t, word);
        const std::uint64_t high = Decimal<8>::divide(word);
        eights[2 * k] = static_cast<std::uint32_t>(word - high * kEight);
        eights[2 * k + 1] = static_cast<std::uint32_t>(high);
    }
    assert(carry == 0 && "the product has at most n + m digits");
}
#endif

#if defined(__SIZEOF_INT128__)
// Operands of at most kWordCells cells with a product of at most 34 digits,
// below 10^34 < 2^115: one 128-bit product of two words, split by 10^16 into
// a word below 10^18 and one below 10^16, and those into five words of eight
// digits (the top one below 100), written as at most 40 cells from d (d has
// room for Cells::kInlineCells).
void word_product(std::int32_t* d, std::uint64_t x, std::uint64_t y, std::size_t cells)
{
    std::uint64_t low;
    const std::uint64_t high = WideDecimal<16>::divide(static_cast<Wide128>(x) * y, low);
    const std::uint64_t low_top = Decimal<8>::divide(low), high_top = high / (kEight * kEight);
    const std::uint64_t high_mid = high - high_top * kEight * kEight, mid_top = Decimal<8>::divide(high_mid);
    const auto w0 = static_cast<std::uint32_t>(low - low_top * kEight);
    const auto w2 = static_cast<std::uint32_t>(high_mid - mid_top * kEight);
#if defined(BIGINT_X86_64)
    put_four_words<8>(d, _mm_set_epi32(static_cast<int>(mid_top), static_cast<int>(w2),
                                       static_cast<int>(low_top), static_cast<int>(w0)));
#else
    const std::uint32_t words[4] = {w0, static_cast<std::uint32_t>(low_top), w2,
                                    static_cast<std::uint32_t>(mid_top)};
    put_words<8>(d, words, 4);
#endif
    if (cells > 32)
        put_eight_digits(d + 32, static_cast<std::uint32_t>(high_top));
}
#endif

#if defined(BIGINT_X86_64) && defined(__SIZEOF_INT128__)
// Operands of at most 32 cells (two words of 16 digits each) with a product
// of at most 48 cells: the three column sums in registers, split by 10^16 in
// turn, and the six words of eight digits they make written from registers
// as at most 48 cells from d (d has room for Cells::kInlineCells).
void two_word_product(std::int32_t* d, const Cells& a, const Cells& b)
{
    static_assert(Cells::kInlineCells >= 48, "two_word_product reads 32 cells and writes 48");
    std::uint64_t x0, x1, y0, y1;
    masked_words_of(a.data(), a.size(), x0, x1);
    masked_words_of(b.data(), b.size(), y0, y1);
    using Split = WideDecimal<16>;
    std::uint64_t w0, w1, w2;
    std::uint64_t carry = Split::divide(static_cast<Wide128>(x0) * y0, w0);
    carry = Split::divide(static_cast<Wide128>(x0) * y1 + static_cast<Wide128>(x1) * y0 + carry, w1);
    carry = Split::divide(static_cast<Wide128>(x1) * y1 + carry, w2);
    assert(carry == 0 && "a product of at most 48 digits");
    const std::uint64_t h0 = Decimal<8>::divide(w0), h1 = Decimal<8>::divide(w1);
    put_four_words<8>(d, _mm_set_epi32(static_cast<int>(h1), static_cast<int>(w1 - h1 * kEight),
                                       static_cast<int>(h0), static_cast<int>(w0 - h0 * kEight)));
    const std::uint64_t h2 = Decimal<8>::divide(w2);
    put_eight_digits(d + 32, static_cast<std::uint32_t>(w2 - h2 * kEight));
    put_eight_digits(d + 40, static_cast<std::uint32_t>(h2));
}
#endif

#if BIGINT_SMALL_PRODUCT_AVX2

// The cell pairs joined by (1, 10) of the 16 cells of d from 16 w, those
// from `cells` on masked to zero: 32-bit lanes in the order
// [0-1, 2-3, 8-9, 10-11 | 4-5, 6-7, 12-13, 14-15] (packs within halves).
SMALL_AVX2 inline __m256i cell_pairs_avx2(const std::int32_t* d, std::size_t cells, std::size_t w)
{
    const std::size_t here = cells > 16 * w ? std::min<std::size_t>(cells - 16 * w, 16) : 0;
    const auto* keep = reinterpret_cast<const __m256i*>(kKeepCells + 32 - here);
    const auto* p = reinterpret_cast<const __m256i*>(d + 16 * w);
    return _mm256_madd_epi16(
        _mm256_packs_epi32(_mm256_and_si256(_mm256_loadu_si256(p), _mm256_loadu_si256(keep)),
                           _mm256_and_si256(_mm256_loadu_si256(p + 1), _mm256_loadu_si256(keep + 1))),
        _mm256_set1_epi32(10 << 16 | 1));
}

// The 16-digit words first to first + W - 1 of a and b (W = 1 or 2; cells
// 16 first to 16 (first + W), room for them in both: every Cells has
// kInlineCells), the cells from n and m on masked to zero: W = 1 a's word,
// b's; W = 2 a's low word, b's, a's high word, b's. The joins
// of pack_words on both operands at once, 16 bits a lane: cell pairs by
// (1, 10), then (1, 100), a's and b's in one register; AVX2's packs work
// within 128-bit halves, so one permutation brings each word's two halves of
// four digits side by side before the last join by (1, 10^4); each join's
// value stays below 10^8 < 2^31 and each narrowed one below 10^4.
template <int W>
SMALL_AVX2 inline void both_words_avx2(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                                       std::size_t m, std::uint64_t* words, std::size_t first = 0)
{
    const __m256i hundreds = _mm256_set1_epi32(100 << 16 | 1);
    const __m256i myriads = _mm256_set1_epi32(10000 << 16 | 1);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    __m256i fours;  // [a 0-3, 4-7, 8-11, 12-15 | b (W = 1); W = 2: a's words | b's words]
    if constexpr (W == 1) {
        const __m256i quads = _mm256_madd_epi16(
            _mm256_packs_epi32(cell_pairs_avx2(a, n, 0), cell_pairs_avx2(b, m, 0)), hundreds);
        fours = _mm256_permutevar8x32_epi32(quads, order);  // a | b
        fours = _mm256_packs_epi32(fours, fours);
    } else {
        const __m256i qa = _mm256_permutevar8x32_epi32(
            _mm256_madd_epi16(_mm256_packs_epi32(cell_pairs_avx2(a, n, first), cell_pairs_avx2(a, n, first + 1)),
                              hundreds),
            order);
        const __m256i qb = _mm256_permutevar8x32_epi32(
            _mm256_madd_epi16(_mm256_packs_epi32(cell_pairs_avx2(b, m, first), cell_pairs_avx2(b, m, first + 1)),
                              hundreds),
            order);
        fours = _mm256_packs_epi32(qa, qb);  // [a word 0, b word 0 | a word 1, b word 1]
    }
    // Eight-digit halves as 32-bit lanes, low and high of each word in one
    // 64-bit lane: word = low + high 10^8.
    const __m256i eights = _mm256_madd_epi16(fours, myriads);
    const __m256i joined = _mm256_add_epi64(_mm256_and_si256(eights, _mm256_set1_epi64x(0xFFFFFFFF)),
                                            _mm256_mul_epu32(_mm256_srli_epi64(eights, 32),
                                                             _mm256_set1_epi64x(100000000)));
    if constexpr (W == 1) {
        words[0] = static_cast<std::uint64_t>(_mm256_extract_epi64(joined, 0));
        words[1] = static_cast<std::uint64_t>(_mm256_extract_epi64(joined, 2));
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), joined);
    }
}

// Writes the first S of the four words w < 10^8 in `words` as eight cells
// each from d (S = 2 or 4): put_four_words' steps on 64-bit lanes, one word a
// lane, so that each split by 10^4 is one multiplication and each 128-bit
// half holds the digits of two words.
template <int S>
SMALL_AVX2 inline void put_lane_words_avx2(std::int32_t* d, __m128i words)
{
    const __m256i w = _mm256_cvtepu32_epi64(words);
    // hi = floor(w / 10^4) = floor(w M / 2^45), M = ceil(2^45 / 10^4), w < 2^32.
    const __m256i hi = _mm256_srli_epi64(_mm256_mul_epu32(w, _mm256_set1_epi64x(3518437209u)), 45);
    const __m256i lo = _mm256_sub_epi64(w, _mm256_mul_epu32(hi, _mm256_set1_epi64x(10000)));
    const __m256i x = _mm256_or_si256(lo, _mm256_slli_epi64(hi, 32));  // 32-bit lanes below 10^4
    const __m256i h = _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(5243)), 3);
    const __m256i rest = _mm256_sub_epi16(x, _mm256_mullo_epi16(h, _mm256_set1_epi16(100)));
    const __m256i pairs = _mm256_or_si256(rest, _mm256_slli_epi32(h, 16));  // 16-bit lanes below 100
    const __m256i tens = _mm256_mulhi_epu16(pairs, _mm256_set1_epi16(6554));
    const __m256i units = _mm256_sub_epi16(pairs, _mm256_mullo_epi16(tens, _mm256_set1_epi16(10)));
    const __m256i even = _mm256_unpacklo_epi16(units, tens);  // words 0 | 2
    const __m256i odd = _mm256_unpackhi_epi16(units, tens);   // words 1 | 3
    // 128-bit stores, four cells each, the width at which the copy of a short
    // value (x = a * b moves the result in) reads them back.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c0 = _mm256_unpacklo_epi16(even, zero), c1 = _mm256_unpackhi_epi16(even, zero);
    const __m256i c2 = _mm256_unpacklo_epi16(odd, zero), c3 = _mm256_unpackhi_epi16(odd, zero);
    auto* out = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(out, _mm256_castsi256_si128(c0));
    _mm_storeu_si128(out + 1, _mm256_castsi256_si128(c1));
    _mm_storeu_si128(out + 2, _mm256_castsi256_si128(c2));
    _mm_storeu_si128(out + 3, _mm256_castsi256_si128(c3));
    if constexpr (S == 4) {
        _mm_storeu_si128(out + 4, _mm256_extracti128_si256(c0, 1));
        _mm_storeu_si128(out + 5, _mm256_extracti128_si256(c1, 1));
        _mm_storeu_si128(out + 6, _mm256_extracti128_si256(c2, 1));
        _mm_storeu_si128(out + 7, _mm256_extracti128_si256(c3, 1));
    }
}

// The four words of eight digits of the words below 10^16 in `low` and `high`.
inline __m128i eight_digit_words(std::uint64_t low, std::uint64_t high)
{
    const std::uint64_t l = Decimal<8>::divide(low), h = Decimal<8>::divide(high);
    return _mm_set_epi32(static_cast<int>(h), static_cast<int>(high - h * kEight), static_cast<int>(l),
                         static_cast<int>(low - l * kEight));
}

// word_product with AVX2 for operands of at most 16 cells each: one 128-bit
// product below 10^32, both operands read in one pass, the product's four
// words of eight digits written from 64-bit lanes as 32 cells from d (room
// for kInlineCells). Separate from the two-word form, whose registers would
// otherwise be saved here too.
SMALL_AVX2 void word_product_avx2(std::int32_t* d, const Cells& a, const Cells& b)
{
    static_assert(Cells::kInlineCells >= 32, "reads 16 cells of each operand and writes 32");
    std::uint64_t xy[2];
    both_words_avx2<1>(a.data(), a.size(), b.data(), b.size(), xy);
    std::uint64_t low;
    const std::uint64_t high = WideDecimal<16>::divide(static_cast<Wide128>(xy[0]) * xy[1], low);
    put_lane_words_avx2<4>(d, eight_digit_words(low, high));
}

// two_word_product with AVX2 (operands of at most 32 cells, a product of at
// most 48): three columns, 48 cells written from d.
SMALL_AVX2 void two_word_product_avx2(std::int32_t* d, const Cells& a, const Cells& b)
{
    static_assert(Cells::kInlineCells >= 48, "reads 32 cells of each operand and writes 48");
    using Split = WideDecimal<16>;
    alignas(32) std::uint64_t xy[4];  // x0, y0, x1, y1
    both_words_avx2<2>(a.data(), a.size(), b.data(), b.size(), xy);
    std::uint64_t w0, w1, w2;
    std::uint64_t carry = Split::divide(static_cast<Wide128>(xy[0]) * xy[1], w0);
    carry = Split::divide(static_cast<Wide128>(xy[0]) * xy[3] + static_cast<Wide128>(xy[2]) * xy[1] + carry, w1);
    carry = Split::divide(static_cast<Wide128>(xy[2]) * xy[3] + carry, w2);
    assert(carry == 0 && "a product of at most 48 digits");
    put_lane_words_avx2<4>(d, eight_digit_words(w0, w1));
    put_lane_words_avx2<2>(d + 32, eight_digit_words(w2, 0));
}

#endif

// Leaves out with the product's cells alone: of its `cells` written, the
// top ones may be zero (a product of n and m digits has n + m - 1 or n + m).
inline void trim_to_product(Cells& out, std::size_t cells)
{
    const std::int32_t* const d = out.data();
    while (cells > 1 && d[cells - 1] == 0)
        --cells;
    out.resize(cells);
}

#if BIGINT_SMALL_PRODUCT_AVX2
// Operands of at most 64 cells each (four words of 16 digits a side) with
// AVX2: both read in two passes of both_words_avx2, the columns of
// fixed_column_product, the words of eight digits written by the set's
// writer. The joins take about a third of the instructions of the SSE2 ones
// of pack_sixteen, one operand at a time (callgrind, 50 digits).
SMALL_AVX2 __attribute__((noinline)) void four_word_product_avx2(Cells& out, const Cells& a, const Cells& b)
{
    static_assert(Cells::kInlineCells >= 64, "reads 64 cells of each operand");
    const std::size_t n = a.size(), m = b.size();
    alignas(32) std::uint64_t xy[8];  // x0, y0, x1, y1, x2, y2, x3, y3
    both_words_avx2<2>(a.data(), n, b.data(), m, xy);
    both_words_avx2<2>(a.data(), n, b.data(), m, xy + 4, 2);
    const std::uint64_t x[4] = {xy[0], xy[2], xy[4], xy[6]}, y[4] = {xy[1], xy[3], xy[5], xy[7]};
    std::uint32_t eights[16];
    if (n <= 48 && m <= 48)
        fixed_column_product<3>(x, y, eights);
    else
        fixed_column_product<4>(x, y, eights);
    // At least eight words (the columns' top words are zeros; every Cells
    // has room for 64 cells): one step of the writer's, not its shorter ones.
    const std::size_t count = std::max<std::size_t>((n + m + 7) / 8, 8);
    if (8 * count > out.capacity())
        out.clear();  // a and b are read: no cell to keep
    out.resize(8 * count);
    put_words_kernel<8>()(out.data(), eights, count);
    trim_to_product(out, n + m);
}
#endif

#if defined(__SIZEOF_INT128__)
// p[0, count) = 0, two lanes a store where count is odd too (the buffers
// have room for one lane more): the compiler's own fill of these short runs
// (rep stos) costs more than the products at some sizes.
inline void zero_lanes(std::uint64_t* p, std::size_t count)
{
    for (std::size_t i = 0; i < count; i += 2) {
        p[i] = 0;
        p[i + 1] = 0;
    }
}

// Adds c to the words of eight digits from w on, the carry moving up while
// it lasts.
inline void add_to_eights(std::uint32_t* w, std::uint64_t c)
{
    for (; c != 0; ++w) {
        const std::uint64_t v = *w + c;
        c = Decimal<8>::divide(v);
        *w = static_cast<std::uint32_t>(v - c * kEight);
    }
}

// Column sums [0, columns) carried in base 10^8 into words[0, columns], the
// last word the carry out (below 10^8 where the sums are a product's of at
// most 8 (columns + 1) digits). Long runs are cut into four segments carried
// side by side from carries of zero, each carry out then added into the next
// segment, where it dies out within a word or two: four chains of dependent
// divisions overlap where one would wait on each. With Split the chains find
// the carries alone (low[k + 1], the carry out of column k, modulo 2^32) and
// a second pass, which the compiler vectorizes, forms each word as sums[k] +
// low[k] - low[k + 1] 10^8, exact modulo 2^32 as the word is below 10^8: the
// chains take one multiplication a column, not two (AVX2's 32-bit products;
// SSE2 has none, and its copy forms the words in the chains).
template <bool Split>
__attribute__((always_inline)) inline void carry_eights(const std::uint64_t* sums, std::size_t columns,
                                                        std::uint32_t* low, std::uint32_t* words)
{
    std::uint64_t c[4] = {};
    auto step = [&](std::size_t j, std::uint64_t& carry) __attribute__((always_inline)) {
        const std::uint64_t v = sums[j] + carry;
        carry = Decimal<8>::divide(v);
        if constexpr (Split)
            low[j + 1] = static_cast<std::uint32_t>(carry);
        else
            words[j] = static_cast<std::uint32_t>(v - carry * kEight);
    };
    const std::size_t segment = columns >= 32 ? columns / 4 : 0;
    for (std::size_t i = 0; i < segment; ++i)
        for (std::size_t s = 0; s < 4; ++s)
            step(s * segment + i, c[s]);
    for (std::size_t j = 4 * segment; j < columns; ++j)
        step(j, c[3]);
    if constexpr (Split) {
        low[0] = 0;
        for (std::size_t k = 0; k < columns; ++k)
            words[k] = static_cast<std::uint32_t>(sums[k]) + low[k]
                       - low[k + 1] * static_cast<std::uint32_t>(kEight);
        for (std::size_t s = 1; s < 4 && segment > 0; ++s)
            words[s * segment] -= low[s * segment];  // each chain started from zero
    }
    assert(c[3] < kEight && "a product has at most 8 (columns + 1) digits");
    words[columns] = static_cast<std::uint32_t>(c[3]);
    if (segment > 0)
        for (std::size_t s = 0; s < 3; ++s)
            add_to_eights(words + (s + 1) * segment, c[s]);
}

// The product in words of eight digits through the kernel set's vector rows
// kernel (words/words.h): here a 64 x 64-bit product costs about what four
// lanes of 32 x 32-bit ones cost (AMD Zen 3: about three cycles a step of a
// 128-bit column sum, two vector products a cycle), so the vector kernels
// overtake the 16-digit columns once the longer operand has some twelve
// words of eight digits. The kernel's column sums stay below
// wb 10^16 <= 192 10^16 < 2^61; one pass carries them into words of eight
// digits, which the kernel set's writer turns into cells in one call. A
// square (a and b the same cells) takes the square kernel, each pair of words
// once. Both operands are read before out is written. False, with nothing
// changed, where the kernel set has no vector kernels. Out of line, so that
// its buffers and registers stay out of the shorter products' frame (about 20
// instructions a 50-digit product). The AVX2 and AVX-512 sets take a copy
// compiled for AVX2 (vector_product_avx2), whose fills and copies take
// 256-bit stores (about 280 instructions of 5,500 a 300-digit product).
template <bool Avx2>
__attribute__((always_inline)) inline bool vector_product_in(Cells& out, const Cells& a, const Cells& b)
{
    const Kernels k = kernels(chosen_isa());
    if (!k.wide)
        return false;
    const bool square = &a == &b;
    const Cells& x = a.size() >= b.size() ? a : b;
    const Cells& y = a.size() >= b.size() ? b : a;
    const std::size_t n = x.size(), m = y.size();
    const std::size_t wa = (n + 7) / 8, wb = (m + 7) / 8;
    constexpr std::size_t kMost = kVectorProductCells / 8;
    static_assert(kPadWords % 4 == 0 && kMost % 4 == 0);
    alignas(64) std::uint32_t words[2 * kMost];
    alignas(64) std::uint64_t lanes[kMost + 2 * kPadWords + 1];
    alignas(64) std::uint64_t sums[2 * kMost + kPadWords + 1];
    std::uint32_t* const bw = words + wa;
    pack_words<8>(x.data(), n, words);
    if (!square)
        pack_words<8>(y.data(), m, bw);
    zero_lanes(lanes, kPadWords);
    std::copy(words, words + wa, lanes + kPadWords);
    zero_lanes(lanes + kPadWords + wa, kPadWords);
    zero_lanes(sums, wa + wb - 1 + kPadWords);
    const Operand operand{nullptr, lanes + kPadWords};
    if (square)
        k.square(operand, wa, sums);
    else
        k.rows(operand, wa, bw, wb, sums);
    alignas(64) std::uint32_t low[2 * kMost + 1];
    carry_eights<Avx2>(sums, wa + wb - 1, low, words);  // a and b are read
    const std::size_t count = wa + wb;
    if (8 * count > out.capacity())
        out.clear();
    out.resize(8 * count);
    put_words_kernel<8>()(out.data(), words, count);
    trim_to_product(out, n + m);
    return true;
}

#if BIGINT_SMALL_PRODUCT_AVX2
SMALL_AVX2 __attribute__((noinline)) bool vector_product_avx2(Cells& out, const Cells& a, const Cells& b)
{
    return vector_product_in<true>(out, a, b);
}
#endif

__attribute__((noinline)) bool vector_product(Cells& out, const Cells& a, const Cells& b)
{
    return vector_product_in<false>(out, a, b);
}
#endif

}  // namespace

// small_product_into past the short AVX2 forms: its buffers and saved
// registers stay out of their frame (about 50 instructions a 10-digit
// product).
static __attribute__((noinline)) bool column_product_into(Cells& out, const Cells& a, const Cells& b,
                                                          std::size_t limit)
{
    const std::size_t n = a.size(), m = b.size();
#if defined(__SIZEOF_INT128__)
    // Operands of six or seven words each take the unrolled columns below,
    // ahead of the vector kernels (x = a * b, 100 digits, five alternated
    // rounds, AMD EPYC (Zen 3): AVX2 246-295 against 268-334 ns, portable
    // 190-292 against 243-381; callgrind 1,554 against 1,703 and 1,815
    // against 2,477 instructions).
    const bool seven_words = std::min(n, m) > 80 && std::max(n, m) <= std::min<std::size_t>(112, limit);
    if (!seven_words && std::max(n, m) >= vector_product_cells
        && std::max(n, m) <= std::min(vector_product_limit, kVectorProductCells)) {
#if BIGINT_SMALL_PRODUCT_AVX2
        if (chosen_isa() != Isa::scalar)
            return vector_product_avx2(out, a, b);  // the set has vector kernels
#endif
        if (vector_product(out, a, b))
            return true;
    }
#endif
    limit = std::min(limit, kSmallProductCells);
    if (n > limit || m > limit)
        return false;
#if defined(__SIZEOF_INT128__)
    if (n <= kWordCells && m <= kWordCells && n + m <= 34) {
        static_assert(Cells::kInlineCells >= 40, "word_product writes 40 cells");
        std::int32_t* const cells = out.data();
#if defined(BIGINT_X86_64)
        static_assert(Cells::kInlineCells >= 16, "masked_word_of reads 16 cells");
        word_product(cells, masked_word_of(a.data(), n), masked_word_of(b.data(), m), n + m);
#else
        word_product(cells, word_of_cells(a.data(), n), word_of_cells(b.data(), m), n + m);
#endif
        trim_to_product(out, n + m);
        return true;
    }
#endif
#if defined(BIGINT_X86_64) && defined(__SIZEOF_INT128__)
    if (n <= 32 && m <= 32 && n + m <= 48) {
        std::int32_t* const cells = out.data();
        two_word_product(cells, a, b);
        trim_to_product(out, n + m);
        return true;
    }
#endif
    std::uint64_t x[kMaxWords], y[kMaxWords];
    const std::size_t wa = pack_small_words(a, x), wb = pack_small_words(b, y);
    std::uint32_t eights[4 * kMaxWords];
#if defined(__SIZEOF_INT128__)
    if (wa <= 3 && wb <= 3) {
        std::fill(x + wa, x + 3, std::uint64_t{0});
        std::fill(y + wb, y + 3, std::uint64_t{0});
        fixed_column_product<3>(x, y, eights);
    } else if (wa <= 4 && wb <= 4) {
        std::fill(x + wa, x + 4, std::uint64_t{0});
        std::fill(y + wb, y + 4, std::uint64_t{0});
        fixed_column_product<4>(x, y, eights);
    } else if (wa <= 6 && wb <= 6 && std::min(wa, wb) >= 4) {
        std::fill(x + wa, x + 6, std::uint64_t{0});
        std::fill(y + wb, y + 7, std::uint64_t{0});
        fixed_column_product<6>(x, y, eights);
    } else if (wa <= 7 && wb <= 7 && std::min(wa, wb) >= 6) {
        std::fill(x + wa, x + 7, std::uint64_t{0});
        std::fill(y + wb, y + 7, std::uint64_t{0});
        fixed_column_product<7>(x, y, eights);
    } else {
        column_product(x, wa, y, wb, eights);
    }
#else
    column_product(x, wa, y, wb, eights);
#endif
    // The words that hold the product's n + m cells, eight cells each.
    std::size_t count = (n + m + 7) / 8;
    // The vector sets' writer (eight words a step with AVX2) takes fewer than
    // eight words as eight, the words above the columns' zeros (every Cells
    // has room for 64 cells); the portable one's repays its lookup from 16.
    const bool vector_writer = chosen_isa() != Isa::scalar;
    if (vector_writer && count < 8) {
        const std::size_t written = kSmallWordDigits == 16 ? 2 * (wa + wb) : wa + wb;
        std::fill(eights + std::min<std::size_t>(written, 8), eights + 8, 0u);
        count = 8;
    }
    if (8 * count > out.capacity())
        out.clear();  // a and b are read: no cell to keep
    out.resize(8 * count);
    std::int32_t* const cells = out.data();
    if (vector_writer || count >= 16)
        put_words_kernel<8>()(cells, eights, count);
    else
        put_words<8>(cells, eights, count);
    trim_to_product(out, n + m);
    return true;
}

#if BIGINT_SMALL_PRODUCT_AVX2
// The short AVX2 forms for operands of at most 64 cells each on the vector
// kernel sets (one or two words a side with a product of at most 48 cells
// from registers, else four words), else the columns; out of line, so that
// small_product_into saves no register on its way to the columns.
static __attribute__((noinline)) bool short_product_into(Cells& out, const Cells& a, const Cells& b,
                                                         std::size_t limit)
{
    const std::size_t n = a.size(), m = b.size();
    if (n > limit || m > limit || std::max(n, m) >= vector_product_cells)
        return column_product_into(out, a, b, limit);
    if (n > 32 || m > 32 || n + m > 48) {
        four_word_product_avx2(out, a, b);
        return true;
    }
    if (n <= 16 && m <= 16)
        word_product_avx2(out.data(), a, b);
    else
        two_word_product_avx2(out.data(), a, b);
    trim_to_product(out, n + m);
    return true;
}
#endif

bool small_product_into(Cells& out, const Cells& a, const Cells& b, std::size_t limit)
{
#if BIGINT_SMALL_PRODUCT_AVX2
    if (a.size() <= 64 && b.size() <= 64 && chosen_isa() != Isa::scalar)
        return short_product_into(out, a, b, limit);
#endif
    return column_product_into(out, a, b, limit);
}

}  // namespace bigint_detail::words
