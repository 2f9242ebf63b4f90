// Schoolbook division on words of 18 digits, B = 10^18, with 128-bit
// products: Knuth, TAOCP 4.3.1, Algorithm D as published, the default path of
// 64-bit builds (wide_division_words; schoolbook.cpp holds the nine-digit
// variant of builds without 128-bit products).
//
// Normalization (step D1). u and v are multiplied by d = floor(B / (v[m-1] +
// 1)), so that v[m-1] >= B / 2; the remainder is divided back by d exactly
// at the end. Divisors of 36 digits from 5 10^35 on need no factor.
//
// Quotient estimate (step D3). qhat = floor((u[j+m] B + u[j+m-1]) / v[m-1]),
// or B - 1 when u[j+m] = v[m-1], by one hardware division where the kernels
// allow, and lowered while qhat v[m-2] > rhat B + u[j+m-2] (rhat < B): Knuth's
// Theorem B and the test of step D3 leave q <= qhat <= q + 1, qhat = q + 1
// with probability about 2 / B.
//
// Multiply and subtract (step D4). Each product qhat v[i] < B^2 is split
// into words by a multiplication by a reciprocal of B (split_wide), not a
// division, independently of the others. The difference of a word and the
// product's low word and the previous high word lies in [-2 B, B), so a
// borrow of 0..2 runs from word to word; the last borrow plus the top high
// word is taken from u[j+m], and a result below zero means qhat = q + 1:
// v is added back once (step D6).
//
// Divisors of two words (36 digits or fewer) take a step with no division:
// the three-word window by V = v[1] B + v[0] through a fixed reciprocal of
// V, exact up to one correction (divide_by_two_words).
//
// Divisors of delayed_carries_words words or more keep the window in signed
// 128-bit accumulators and take each product off whole, settling carries only
// where the estimates read them (divide_delayed, below): a step costs about a
// multiplication and an addition per word instead of a split and a borrow.
//
// Conversions. Cells are packed 18 to a word with SSE2 where available and
// written back through the kernel set's put_words<6>.
#include "config.h"
#include "division/division.h"

#include "digits/pack.h"
#include "digits/put.h"
#include "digits/word_divider.h"
#include "storage/scratch.h"
#include "tuning.h"

#if defined(BIGINT_X86_64_KERNELS)
#include "isa.h"

#include <immintrin.h>
#elif defined(BIGINT_X86_64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <vector>

#if defined(__SIZEOF_INT128__)

namespace bigint_detail::division {

namespace {

using Wide = std::uint64_t;
__extension__ typedef unsigned __int128 Wide2;
constexpr Wide kWideBase = 1000000000000000000ULL;
constexpr std::size_t kWideDigits = 18;

// floor(p / B) and p mod B for p < 4 B^2. With P = floor(p / 2^59) < 2^63
// and R = floor(2^123 / B) < 2^64, c = floor(P R / 2^64) lies in
// [p / B - 0.96, p / B]: P loses under 1, worth R / 2^64 < 0.58 after the
// product, and R under 1, worth p / 2^123 < 0.38. One correction, taken
// exactly when p mod B is small, p mod B = 0 included.
inline Wide split_wide(Wide2 p, Wide& low)
{
    assert(p < 4 * static_cast<Wide2>(kWideBase) * kWideBase);
    constexpr Wide kReciprocal = static_cast<Wide>((Wide2{1} << 123) / kWideBase);
    Wide c = static_cast<Wide>((static_cast<Wide2>(static_cast<Wide>(p >> 59)) * kReciprocal) >> 64);
    Wide rest = static_cast<Wide>(p) - c * kWideBase;  // below 2 B < 2^64
    const Wide over = rest >= kWideBase;
    rest -= over * kWideBase;
    assert(rest < kWideBase && static_cast<Wide2>(c + over) * kWideBase + rest == p);
    low = rest;
    return c + over;
}

// floor((hi B + lo) / d) and its remainder, for hi < d.
inline Wide divide_two(Wide hi, Wide lo, Wide d, Wide& rest)
{
    const Wide2 n = static_cast<Wide2>(hi) * kWideBase + lo;
    return divide_words(static_cast<Wide>(n >> 64), static_cast<Wide>(n), d, rest);
}

// Operands of up to this many words (2,304 digits) keep their words on the
// stack, so that a division of everyday size takes no heap block of its own.
constexpr std::size_t kStackWords = 128;

// The value of the 18 cells from c.
inline Wide wide_word_of(const std::int32_t* c)
{
    return word_of<9, Wide>(c) + word_of<9, Wide>(c + 9) * 1000000000;
}

#if defined(BIGINT_X86_64_KERNELS)
// The first `full` words of 18 cells from c into w, four a step, the rest
// left to wide_words_of; returns the words done. Each word's two runs of
// eight cells are joined as in pack_words<8> (pairs, fours, eights) on
// 256-bit registers, whose packs keep to their 128-bit lanes: after the
// fours, lane 0 holds each run's low four digits and lane 1 its high four,
// so one shuffle of 64-bit quarters and one of 16-bit lanes pair them for the
// last multiply-add, which leaves word k's two runs in 64-bit lane k; the two
// top cells are added on one word at a time.
__attribute__((target("avx2"))) std::size_t wide_words_avx2(const std::int32_t* c, Wide* w, std::size_t full)
{
    const __m256i tens = _mm256_set1_epi32(10 << 16 | 1);
    const __m256i hundreds = _mm256_set1_epi32(100 << 16 | 1);
    const __m256i myriads = _mm256_set1_epi32(10000 << 16 | 1);
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i low_halves = _mm256_set1_epi64x(0xFFFFFFFF);
    const __m256i ten8 = _mm256_set1_epi64x(100000000);
    std::size_t j = 0;
    for (; j + 4 <= full; j += 4) {
        const std::int32_t* d = c + kWideDigits * j;
        __m256i pairs[4];  // word k: its runs' digit pairs
        for (int k = 0; k < 4; ++k) {
            const auto* p = reinterpret_cast<const __m256i*>(d + kWideDigits * static_cast<std::size_t>(k));
            pairs[k] = _mm256_madd_epi16(_mm256_packs_epi32(_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1)), tens);
        }
        // Fours, lane 0 low and lane 1 high: words 0, 1 and words 2, 3.
        const __m256i fours01 = _mm256_madd_epi16(_mm256_packs_epi32(pairs[0], pairs[1]), hundreds);
        const __m256i fours23 = _mm256_madd_epi16(_mm256_packs_epi32(pairs[2], pairs[3]), hundreds);
        const __m256i quarters = _mm256_permute4x64_epi64(_mm256_packs_epi32(fours01, fours23), 0xD8);
        const __m256i eights = _mm256_madd_epi16(_mm256_shuffle_epi8(quarters, interleave), myriads);
        const __m256i words = _mm256_add_epi64(_mm256_and_si256(eights, low_halves),
                                               _mm256_mul_epu32(_mm256_srli_epi64(eights, 32), ten8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + j), words);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int32_t* top = d + kWideDigits * k + 16;
            w[j + k] += static_cast<Wide>(top[0] + 10 * top[1]) * 10000000000000000ULL;
        }
    }
    return j;
}
#endif

// The words of 18 cells of a into w[0, count), zeros past the cells. With
// AVX2, four words a step (wide_words_avx2); with SSE2, two words a step: their four runs of eight cells joined as in
// pack_words<8>, the two top cells of each word added on; the words left,
// the last partial one included, one a step by masked_word_of where the
// storage holds 16 cells from the word's start (always for short values).
void wide_words_of(const Cells& a, Wide* w, std::size_t count)
{
    const std::size_t n = a.size();
    const std::size_t full = std::min(n / kWideDigits, count);
    const std::size_t words = std::min((n + kWideDigits - 1) / kWideDigits, count);
    const std::int32_t* cells = a.data();
    std::size_t j = 0;
#if defined(BIGINT_X86_64_KERNELS)
    if (full >= 4 && chosen_isa() != Isa::scalar)
        j = wide_words_avx2(cells, w, full);
#endif
#if defined(BIGINT_X86_64)
    const __m128i tens = _mm_set1_epi32(10 << 16 | 1);
    const __m128i hundreds = _mm_set1_epi32(100 << 16 | 1);
    const __m128i myriads = _mm_set1_epi32(10000 << 16 | 1);
    for (; j + 2 <= full; j += 2) {
        const std::int32_t* c = cells + kWideDigits * j;
        const std::int32_t* runs[4] = {c, c + 8, c + 18, c + 26};
        __m128i pairs[4];
        for (int t = 0; t < 4; ++t) {
            const auto* p = reinterpret_cast<const __m128i*>(runs[t]);
            pairs[t] = _mm_madd_epi16(_mm_packs_epi32(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)), tens);
        }
        const __m128i quads = _mm_packs_epi32(_mm_madd_epi16(_mm_packs_epi32(pairs[0], pairs[1]), hundreds),
                                              _mm_madd_epi16(_mm_packs_epi32(pairs[2], pairs[3]), hundreds));
        alignas(16) std::uint32_t eights[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(eights), _mm_madd_epi16(quads, myriads));
        for (int k = 0; k < 2; ++k) {
            const std::int32_t* top = c + kWideDigits * static_cast<std::size_t>(k) + 16;
            w[j + static_cast<std::size_t>(k)] = eights[2 * k] + Wide{eights[2 * k + 1]} * 100000000
                                                 + static_cast<Wide>(top[0] + 10 * top[1]) * 10000000000000000ULL;
        }
    }
    for (; j < words && kWideDigits * j + 16 <= a.capacity(); ++j)
        w[j] = masked_word_of(cells + kWideDigits * j, std::min(n - kWideDigits * j, kWideDigits));
#endif
    for (; j < full; ++j)
        w[j] = wide_word_of(cells + kWideDigits * j);
    if (j < words) {  // the last word, partial: its n - 18 j cells alone
        Wide top = 0;
        for (std::size_t i = n; i-- > kWideDigits * j;)
            top = top * 10 + static_cast<Wide>(cells[i]);
        w[j++] = top;
    }
    std::fill(w + j, w + count, 0);
}

// Up to this many words are written without the kernel set's vector loop.
// Callgrind per x = w / b (nine digits at a time / the kernel's
// put_words<6>; AVX2, then portable): quotients of two words (40 by 20
// digits) 1,455 / 1,504 instructions; three (100 by 50) 2,279 / 2,227,
// 2,283 / 2,313; six (200 by 100) 4,376 / 4,193, 4,380 / 4,377.
constexpr std::size_t kFewWords = 2;

// Four words of 18 digits, 72 digits, as nine words of eight: each word cut
// at the block's multiples of eight digits (two divisions by constants a
// word), the pieces across a cut joined.
inline void eight_digit_groups(const Wide* w, std::uint32_t* g)
{
    constexpr Wide k8 = 100000000;
    const Wide a = w[0] / k8, h = a / k8;  // digits 8.., 16..17
    const Wide b = w[1] / 1000000, c = b / k8;  // digits 24.., 32..35
    const Wide e = w[2] / 10000, f = e / k8;  // digits 40.., 48..53
    const Wide x = w[3] / 100, y = x / k8;  // digits 56.., 64..71
    g[0] = static_cast<std::uint32_t>(w[0] - a * k8);
    g[1] = static_cast<std::uint32_t>(a - h * k8);
    g[2] = static_cast<std::uint32_t>(h + (w[1] - b * 1000000) * 100);
    g[3] = static_cast<std::uint32_t>(b - c * k8);
    g[4] = static_cast<std::uint32_t>(c + (w[2] - e * 10000) * 10000);
    g[5] = static_cast<std::uint32_t>(e - f * k8);
    g[6] = static_cast<std::uint32_t>(f + (w[3] - x * 100) * 1000000);
    g[7] = static_cast<std::uint32_t>(x - y * k8);
    g[8] = static_cast<std::uint32_t>(y);
}

// From this many words the cells are written eight digits a word. Callgrind
// per x = w / b, AVX2, six-digit words / eight-digit words: quotients of 3
// words (100 by 50 digits) 2,158 / 2,215 instructions, 6 words 4,168 /
// 4,221, 17 words 12,300 / 12,301, 56 words 52,250 / 51,943; 10^5 digits by
// 30 (5,556 words) 576,547 against 589,000 or so with six-digit words.
constexpr std::size_t kEightDigitWords = 16;

// The cells of w[0, count) in normal form: each word as three of six digits,
// or from kEightDigitWords words each block of four words as nine words of
// eight digits (eight cells a word, none overwritten: a quarter fewer
// stores), written by the kernel set's put_words<6> or <8>, the length set
// from the top nonzero word's digit count rather than by a scan of the zero
// cells.
void cells_of_wide(const Wide* w, std::size_t count, Cells& out)
{
    while (count > 1 && w[count - 1] == 0)
        --count;
    if (count <= kFewWords) {  // a few words: nine digits at a time, with no kernel call
        out.resize(kWideDigits * count);
        for (std::size_t j = 0; j < count; ++j) {
            const Wide high = w[j] / 1000000000;
            std::int32_t* d = out.data() + kWideDigits * j;
            for (const Wide nine : {w[j] - high * 1000000000, high}) {
                const auto ninth = static_cast<std::uint32_t>(nine / 100000000);
                put_eight_digits(d, static_cast<std::uint32_t>(nine) - ninth * 100000000);
                d[8] = static_cast<std::int32_t>(ninth);
                d += 9;
            }
        }
        out.resize(kWideDigits * (count - 1) + digit_count(w[count - 1]));
        return;
    }
    if (count < kEightDigitWords) {
        Scratch<std::uint32_t, 3 * kEightDigitWords> six_words(3 * count);
        std::uint32_t* sixes = six_words.data();
        for (std::size_t j = 0; j < count; ++j) {
            const Wide hi = w[j] / 1000000000000ULL, rest = w[j] - hi * 1000000000000ULL;
            const Wide mid = rest / 1000000;
            sixes[3 * j] = static_cast<std::uint32_t>(rest - mid * 1000000);
            sixes[3 * j + 1] = static_cast<std::uint32_t>(mid);
            sixes[3 * j + 2] = static_cast<std::uint32_t>(hi);
        }
        out.resize(kWideDigits * count + 2);  // eight cells from the last six-digit word's start
        put_words_kernel<6>()(out.data(), sixes, 3 * count);
        out.resize(kWideDigits * (count - 1) + digit_count(w[count - 1]));
        return;
    }
    const std::size_t blocks = (count + 3) / 4;
    Scratch<std::uint32_t, 9 * (kStackWords / 4)> eight_digits(9 * blocks);
    std::uint32_t* g = eight_digits.data();
    Wide last[4] = {0, 0, 0, 0};  // the top block's words, zeros above count
    std::copy(w + 4 * (blocks - 1), w + count, last);
    for (std::size_t b = 0; b < blocks; ++b, g += 9)
        eight_digit_groups(b + 1 < blocks ? w + 4 * b : last, g);
    out.resize(72 * blocks);
    put_words_kernel<8>()(out.data(), eight_digits.data(), 9 * blocks);
    out.resize(kWideDigits * (count - 1) + digit_count(w[count - 1]));
}

// w[0, m) += v[0, m); returns the carry out of the top word.
Wide add_back(Wide* w, const Wide* v, std::size_t m)
{
    Wide carry = 0;
    for (std::size_t i = 0; i < m; ++i) {
        Wide sum = w[i] + v[i] + carry;
        carry = sum >= kWideBase;
        sum -= carry * kWideBase;
        w[i] = sum;
    }
    return carry;
}

// x[0, count) times d < B, in place, for a product that fits. Each x[i] d
// splits into high and low words on its own; only a carry of one runs from
// word to word, low + previous high + carry being below 2 B.
void multiply_wide(Wide* x, std::size_t count, Wide d)
{
    Wide previous = 0, carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Wide low;
        const Wide high = split_wide(static_cast<Wide2>(x[i]) * d, low);
        Wide sum = low + previous + carry;
        carry = sum >= kWideBase;
        sum -= carry * kWideBase;
        x[i] = sum;
        previous = high;
    }
    assert(previous == 0 && carry == 0 && "the product fits its words");
}

// The cells of the quotient[0, qn) and, unless r is null, of the remainder
// u[0, m) divided back by the normalizing factor d, exactly.
void finish_wide(Wide* u, std::size_t m, Wide d, const Wide* quotient, std::size_t qn, Cells& q, Cells* r)
{
    cells_of_wide(quotient, qn, q);
    if (r == nullptr)
        return;
    if (d > 1) {
        Wide rest = 0;
        for (std::size_t i = m; i-- > 0;)
            u[i] = divide_two(rest, u[i], d, rest);
        assert(rest == 0);
    }
    cells_of_wide(u, m, *r);
}

// floor(2^120 B / V) for B^2 / 2 <= V < B^2, below 2^62: B 2^56 < V, so
// the quotient's 64 bits come one at a time.
Wide scaled_reciprocal_of(Wide2 V)
{
    Wide2 rest = static_cast<Wide2>(kWideBase) << 56;
    assert(rest < V);
    Wide quotient = 0;
    for (int k = 0; k < 64; ++k) {
        rest <<= 1;  // below 2 V < 2^121
        const bool bit = rest >= V;
        rest -= bit ? V : 0;
        quotient = quotient << 1 | static_cast<Wide>(bit);
    }
    return quotient;
}

// Algorithm D for a normalized divisor of two words, where the estimate of
// the top three words by both divisor words is the quotient word itself.
// Each step's window is U = T B + w < V B, V = v[1] B + v[0] and T < V the
// running remainder. The dividend's words are normalized on the way: w = d
// u[j] < B^2 / 2 is formed apart from the chain and T = d T' for the running
// remainder T' of the dividend itself, in place of a pass that multiplies
// the dividend's words by d with a carry from each to the next.
//
// The estimate reads S = T + h, h = floor(u[j] D / 2^64) for D = floor(2^64
// d / B), so w / B - 2 < h <= w / B: with X = floor(S / 2^56) < 2^64 (S <
// V + B / 2 < 2^120) and F = floor(2^120 B / V), c = floor(X F / 2^64) is at
// most S B / V <= U / V and lies within (w - h B) / V + 2^56 B / V + X /
// 2^64 < 2^-57 + 0.15 + 0.76 of it, so c is q or q - 1: the remainder U - c
// V, below 2 V, is found modulo 2^128 and corrected once. As c reads S and
// not U, the chain from one step to the next is an addition, two
// multiplications (c, then c V) and a subtraction, while U's own product by
// B runs beside it: about 12 % off a 10^5-digit quotient by 30 digits
// against an estimate from U's top bits (floor(2^180 / V) times U / 2^116).
// The correction is a branch, taken 4 to 41 % of the time by the divisor
// (simulated for three divisors), and measured faster than a branch-free
// one (a selection on the comparison, or the sign of U - c V - V). A 128-bit
// F, whose estimate falls short about 4 % of the time, was slower too: its
// extra product lies on the chain. T stays a 128-bit integer from step to
// step, split into words of 18 digits only at the end.
//
// The dividend's words u[0, count) are read as they are, u[count - 1] = 0.
// The quotient's words go to q[0, count - 2], the normalized remainder to
// rest_words[0, 2) (which may be u).
void divide_by_two_words(const Wide* u, std::size_t count, const Wide* v, Wide d, Wide* q, Wide* rest_words)
{
    assert(u[count - 1] == 0);
    const Wide2 V = static_cast<Wide2>(v[1]) * kWideBase + v[0];
    const Wide F = scaled_reciprocal_of(V);
    const Wide D = static_cast<Wide>((static_cast<Wide2>(d) << 64) / kWideBase);
    Wide2 rest = static_cast<Wide2>(u[count - 2]) * d;  // below V
    for (std::size_t j = count - 2; j-- > 0;) {
        const Wide h = static_cast<Wide>((static_cast<Wide2>(u[j]) * D) >> 64);
        const Wide X = static_cast<Wide>((rest + h) >> 56);
        Wide c = static_cast<Wide>((static_cast<Wide2>(X) * F) >> 64);
        rest = rest * kWideBase + static_cast<Wide2>(u[j]) * d - static_cast<Wide2>(c) * V;  // modulo 2^128
        if (rest >= V) {
            rest -= V;
            ++c;
        }
        q[j] = c;
    }
    rest_words[1] = split_wide(rest, rest_words[0]);
}

#if defined(BIGINT_X86_64_KERNELS)
// Algorithm D for a normalized divisor of two words, V = v[1] B + v[0], on
// the normalized dividend u[0, count), u[count - 1] B + u[count - 2] < V:
// the running remainder R < V is one 128-bit integer, and Knuth's estimate
// floor((r1 B + r0) / v[1]) from its words r1 B + r0 = R is floor(R / v[1]),
// one hardware division, since R < V <= v[1] 2^64. With q <= qhat <= q + 2
// (Theorem B; qhat at most B - 1), R B + u[j] - qhat V lies in [-2 V, V),
// below 2^122 in magnitude, so it is exact modulo 2^128 and read signed, and
// V is added back at most twice. The quotient's words go to q[0, count - 2),
// the remainder's to u[0, 2).
void divide_by_two_words_estimated(Wide* u, std::size_t count, const Wide* v, Wide* q)
{
    const Wide2 V = static_cast<Wide2>(v[1]) * kWideBase + v[0];
    Wide2 rest = static_cast<Wide2>(u[count - 1]) * kWideBase + u[count - 2];
    assert(rest < V);
    for (std::size_t j = count - 2; j-- > 0;) {
        Wide unused;
        const Wide qhat0 = divide_words(static_cast<Wide>(rest >> 64), static_cast<Wide>(rest), v[1], unused);
        Wide qhat = std::min(qhat0, kWideBase - 1);
        Wide2 x = rest * kWideBase + u[j] - static_cast<Wide2>(qhat) * V;
        while (static_cast<std::int64_t>(x >> 64) < 0) {  // qhat was one or two too many
            x += V;
            --qhat;
        }
        q[j] = qhat;
        rest = x;
    }
    u[1] = split_wide(rest, u[0]);
}
#endif

// --- Algorithm D with delayed carries ------------------------------------
//
// Step D4's word-to-word borrow, and the split of each product into words,
// cost most of a step. Here each position of the window is a signed 128-bit
// accumulator that takes the whole product qhat v[i] off, with no split and
// no chain from word to word; carries are settled only where the next
// estimate reads them (the window's top three positions, every step) and
// over the whole window every kSettleSteps steps, which keeps every position
// below 2^125.
//
// Estimate. With the top settled, N = t B^2 + a1 B + a2 (t signed, a1, a2
// in [0, B)) is the window's value above its low m - 2 positions, exact but
// for the unsettled positions below, which move the window by less than
// 1.2 K B^(m-1) for K steps since the last settling; qhat = floor(N / V),
// V = v[m-1] B + v[m-2], exactly (one division and Knuth's test of step D3,
// signed). With v[m-1] >= B / 2, the true quotient word q* of the window
// differs from N / V by less than |N / V| 2 / B^2 + 2.4 K / B < 0.01, so
// the window left after the step lies in (-0.01, 1.01) v B^j: the next q*
// lies in (-0.01 B, 1.01 B), every qhat within one of it, and each product
// below 1.02 B^2 < 2^120. The quotient's words are thus signed and may pass
// B - 1; they are settled at the end, and the last remainder, in
// (-0.01 v, 1.01 v), is brought into [0, v) by adding or taking off v once.

__extension__ typedef __int128 SWide2;

// Each position takes at most this many products between two settlings,
// and kBatchSteps more before the settling reads it: 36 1.02 B^2 + B <
// 2^125 (4.25 10^37), the bound split_signed takes.
constexpr std::size_t kSettleSteps = 32;

// x = c B + low with low in [0, B), for |x| < 2 B^2; returns c. Biased by
// 2 B^2 into [0, 4 B^2), then split by the reciprocal of B.
inline std::int64_t split_small(SWide2 x, Wide& low)
{
    constexpr SWide2 kBias = 2 * static_cast<SWide2>(kWideBase) * static_cast<std::int64_t>(kWideBase);
    assert(-kBias <= x && x < kBias);
    return static_cast<std::int64_t>(split_wide(static_cast<Wide2>(x + kBias), low))
           - 2 * static_cast<std::int64_t>(kWideBase);
}

// x = c B + low with low in [0, B), for |x| < 2^125; returns c. With x =
// h 2^64 + l (h signed, |h| <= 2^61) and 2^64 = 18 B + c0, x = 18 h B +
// (h c0 + l), the second term below 1.04 B^2 in magnitude: one product and
// split_small, no division.
inline SWide2 split_signed(SWide2 x, Wide& low)
{
    constexpr Wide kC0 = static_cast<Wide>((Wide2{1} << 64) - 18 * static_cast<Wide2>(kWideBase));
    const auto h = static_cast<std::int64_t>(x >> 64);
    assert(h >= -(std::int64_t{1} << 61) && h <= (std::int64_t{1} << 61));
    const SWide2 rest = static_cast<SWide2>(h) * static_cast<std::int64_t>(kC0) + static_cast<SWide2>(static_cast<Wide>(x));
    return static_cast<SWide2>(h) * 18 + split_small(rest, low);
}

// Positions [from, to] of acc into [0, B), their carries moved up to to + 1.
inline void settle(SWide2* acc, std::size_t from, std::size_t to)
{
    for (std::size_t p = from; p <= to; ++p) {
        Wide low;
        acc[p + 1] += split_signed(acc[p], low);
        acc[p] = low;
    }
}

// floor((n B + a2) / (v1 B + v2)) for 0 <= n < v1 2^64, v1 >= B / 2: the
// estimate floor(n / v1) lowered while it times V exceeds n B + a2 (at
// most five times, since it is at most n / v1 and n < 1.1 B^2).
inline Wide estimate_nonnegative(Wide2 n, Wide a2, const WordDivider& v1, Wide v2)
{
    Wide rest;
    Wide q = v1.divide(static_cast<Wide>(n >> 64), static_cast<Wide>(n), rest);
    Wide2 rhat = rest;
    while (static_cast<Wide2>(q) * v2 > rhat * kWideBase + a2) {
        --q;
        rhat += v1.d;
    }
    return q;
}

// floor(N / V) for N = (t B + a1) B + a2 of either sign: for N < 0, by
// floor(N / V) = -floor((-N - 1) / V) - 1, where -N - 1 = (-(t B + a1) - 1) B
// + (B - 1 - a2).
inline std::int64_t estimate(SWide2 t, Wide a1, Wide a2, const WordDivider& v1, Wide v2)
{
    const SWide2 n = t * static_cast<std::int64_t>(kWideBase) + static_cast<SWide2>(a1);
    if (n >= 0)
        return static_cast<std::int64_t>(estimate_nonnegative(static_cast<Wide2>(n), a2, v1, v2));
    const Wide q = estimate_nonnegative(static_cast<Wide2>(-n - 1), kWideBase - 1 - a2, v1, v2);
    return -static_cast<std::int64_t>(q) - 1;
}

// The products of a batch of steps are taken off in one pass, each position
// losing the sum of up to kBatchSteps products with one read and one write.
// A step's products on the three positions the next estimate reads are
// taken off at once instead: its own on the top two right after its
// estimate, every waiting step's on the third just before the next one's.
constexpr std::size_t kBatchSteps = 4;

// Takes off the products of the batch's steps, the last of them step j:
// q[g] is step j + kBatchSteps - 1 - g's quotient word (zero for the steps a
// short last batch lacks), each step s's products q_s v[p - s] falling on
// positions p in [s, s + m). Those on positions from j + m - 2 up are off
// already. v is read from v - (kBatchSteps - 1) on, zeros below v[0], so
// that every position takes all four products.
void take_batch(SWide2* acc, const std::int64_t* v, std::size_t m, std::size_t j, const std::int64_t* q)
{
    const auto q0 = static_cast<SWide2>(q[0]), q1 = static_cast<SWide2>(q[1]), q2 = static_cast<SWide2>(q[2]),
               q3 = static_cast<SWide2>(q[3]);
    const std::int64_t* w = v - (kBatchSteps - 1);  // v[p - first] for p = j
    for (std::size_t p = j, end = j + m - 2; p < end; ++p, ++w)
        acc[p] -= q0 * w[0] + q1 * w[1] + q2 * w[2] + q3 * w[3];
}

// The quotient's words and the remainder, as Algorithm D's loop leaves
// them, for m >= 3 normalized divisor words and the dividend u[0, count)
// before normalization, u[count - 1] = 0: the quotient into quotient[0,
// count - m), the normalized remainder into u[0, m). The dividend's words
// enter the positions as u[i] d < B^2 / 2, unsplit, in place of a
// normalizing pass with a carry from word to word: each weighs less than
// one product more, within the bounds above (37 1.02 B^2 + B < 2^125), and
// the settlings and the top's splits carry them up as they do the products.
void divide_delayed(Wide* u, std::size_t count, Wide d, const Wide* v, std::size_t m, Wide* quotient)
{
    assert(m >= 3 && v[m - 1] >= kWideBase / 2 && u[count - 1] == 0);
    Scratch<SWide2, 2 * kStackWords + 2> positions(count + 1);
    SWide2* acc = positions.data();
    for (std::size_t i = 0; i < count; ++i)
        acc[i] = static_cast<SWide2>(static_cast<Wide2>(u[i]) * d);
    acc[count] = 0;
    // The divisor's words, signed, after kBatchSteps - 1 zeros.
    Scratch<std::int64_t, kStackWords + kBatchSteps> padded(m + kBatchSteps - 1);
    std::int64_t* sv = padded.data() + (kBatchSteps - 1);
    std::fill(padded.data(), sv, 0);
    for (std::size_t i = 0; i < m; ++i)
        sv[i] = static_cast<std::int64_t>(v[i]);
    const WordDivider v1(v[m - 1]);
    const Wide v2 = v[m - 2];
    std::size_t since_settled = 0;
    std::int64_t batch[kBatchSteps];
    std::size_t batched = 0;
    for (std::size_t j = count - m; j-- > 0;) {
        // The window is acc[j, j + m + 1]. acc[j + m + 1] holds the top the
        // step before read, t, which its products did not reach; acc[j + m]
        // and acc[j + m - 1] were settled by it, then took one product each,
        // so they lie within 2 B^2 of zero once acc[j + m - 2]'s carry is in.
        if (++since_settled == kSettleSteps) {
            settle(acc, j, j + m - 3);
            since_settled = 0;
        }
        Wide low;
        acc[j + m - 1] += split_signed(acc[j + m - 2], low);
        acc[j + m - 2] = low;
        acc[j + m] += split_small(acc[j + m - 1], low);
        acc[j + m - 1] = low;
        // t, the window's value from position j + m up, below 1.01 B.
        acc[j + m] += acc[j + m + 1] * static_cast<std::int64_t>(kWideBase);
        acc[j + m + 1] = 0;
        const std::int64_t qhat = estimate(acc[j + m], static_cast<Wide>(acc[j + m - 1]),
                                           static_cast<Wide>(acc[j + m - 2]), v1, v2);
        quotient[j] = static_cast<Wide>(qhat);
        // The step's products on the next step's top, at once; the rest
        // wait for the batch's pass.
        acc[j + m - 2] -= static_cast<SWide2>(qhat) * sv[m - 2];
        acc[j + m - 1] -= static_cast<SWide2>(qhat) * sv[m - 1];
        batch[batched++] = qhat;
        if (batched == kBatchSteps || j == 0) {
            // A short last batch: its steps are the batch's last ones.
            std::int64_t q[kBatchSteps] = {};
            std::copy(batch, batch + batched, q + (kBatchSteps - batched));
            take_batch(acc, sv, m, j, q);
            batched = 0;
        } else {  // the next step's lowest top position, acc[j + m - 3], complete
            // Steps from j up; those that start above it (short divisors)
            // read the zeros below sv[0].
            const std::int64_t* w = sv + (m - 3) - (batched - 1);  // sv[j + m - 3 - step], the batch's first step
            SWide2 sum = 0;
            for (std::size_t g = 0; g < batched; ++g)
                sum += static_cast<SWide2>(batch[g]) * w[g];
            acc[j + m - 3] -= sum;
        }
    }
    // The remainder acc[0, m] into words, brought into [0, v).
    settle(acc, 0, m);
    acc[m] += acc[m + 1] * static_cast<std::int64_t>(kWideBase);
    for (std::size_t i = 0; i < m; ++i)
        u[i] = static_cast<Wide>(acc[i]);
    SWide2 top = acc[m];
    auto low_words_not_below_v = [&] {
        for (std::size_t i = m; i-- > 0;) {
            if (u[i] != v[i])
                return u[i] > v[i];
        }
        return true;
    };
    std::int64_t adjust = 0;
    while (top < 0) {  // add v back
        top += add_back(u, v, m);
        --adjust;
    }
    while (top > 0 || low_words_not_below_v()) {  // take v off
        Wide borrow = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const Wide take = v[i] + borrow;
            borrow = u[i] < take;
            u[i] = u[i] - take + borrow * kWideBase;
        }
        top -= borrow;
        ++adjust;
    }
    assert(top == 0);
    // The quotient's signed words into [0, B), from the bottom.
    std::int64_t carry = adjust;
    const std::size_t qn = count - m;
    for (std::size_t j = 0; j < qn; ++j) {
        const std::int64_t x = static_cast<std::int64_t>(quotient[j]) + carry;  // |x| < 1.1 B
        constexpr auto kB = static_cast<std::int64_t>(kWideBase);
        carry = x >= 0 ? x / kB : -((-x + kB - 1) / kB);
        quotient[j] = static_cast<Wide>(x - carry * kB);
    }
    assert(carry == 0 && "the quotient fits its words");
}

// Algorithm D; the remainder's cells into *r unless it is null.
void divide_wide(const Cells& a, const Cells& b, Cells& q, Cells* r)
{
    const std::size_t m = (b.size() + kWideDigits - 1) / kWideDigits;
    // One word above the dividend's own, zero, so that the first window's
    // top is below the divisor and the normalized dividend fits.
    const std::size_t count = (a.size() + kWideDigits - 1) / kWideDigits + 1;
    Scratch<Wide, 2 * kStackWords> scratch(count + m + (count - m));
    Wide* u = scratch.data();
    Wide* v = u + count;
    Wide* quotient = v + m;
    wide_words_of(a, u, count);
    wide_words_of(b, v, m);
    const Wide d = kWideBase / (v[m - 1] + 1);
    if (d > 1)
        multiply_wide(v, m, d);
    if (m == 2 && count - m >= two_word_reciprocal_words) {
        divide_by_two_words(u, count, v, d, quotient, u);
        finish_wide(u, m, d, quotient, count - m, q, r);
        return;
    }
    if (m >= 3 && m >= delayed_carries_words) {
        divide_delayed(u, count, d, v, m, quotient);
        finish_wide(u, m, d, quotient, count - m, q, r);
        return;
    }
    if (d > 1)
        multiply_wide(u, count, d);
#if defined(BIGINT_X86_64_KERNELS)
    if (m == 2) {
        divide_by_two_words_estimated(u, count, v, quotient);
        finish_wide(u, m, d, quotient, count - m, q, r);
        return;
    }
#endif
    const Wide top = v[m - 1];
    assert(top >= kWideBase / 2 && "a normalized divisor");
    const Wide next = m >= 2 ? v[m - 2] : 0;
    for (std::size_t j = count - m; j-- > 0;) {
        Wide* w = u + j;  // the window w[0, m], below v B
        Wide qhat, rhat;
        if (w[m] >= top) {  // w[m] == top: the estimate B - 1, its remainder w[m-1] + top
            qhat = kWideBase - 1;
            rhat = w[m - 1] + top;
        } else {
            qhat = divide_two(w[m], w[m - 1], top, rhat);
        }
        if (m >= 2) {
            while (rhat < kWideBase
                   && static_cast<Wide2>(qhat) * next > static_cast<Wide2>(rhat) * kWideBase + w[m - 2]) {
                --qhat;
                rhat += top;
            }
        }
        // w -= qhat v: each word's difference w[i] - low[i] - high[i-1], in
        // (-2B, B), is formed apart from the others; only a borrow of 0..2
        // runs from word to word. With the borrow, t = w[i] - low -
        // previous - borrow >= -(B - 1) - (B - 2) - 2 > -2B (previous, a high
        // word of qhat v[i-1] <= (B - 1)^2, is at most B - 2), so two tests
        // give the borrow.
        constexpr auto kB18 = static_cast<std::int64_t>(kWideBase);
        std::int64_t borrow = 0;
        Wide previous = 0;
        for (std::size_t i = 0; i < m; ++i) {
            Wide low;
            const Wide high = split_wide(static_cast<Wide2>(qhat) * v[i], low);
            const std::int64_t t = static_cast<std::int64_t>(w[i]) - static_cast<std::int64_t>(low)
                                   - static_cast<std::int64_t>(previous) - borrow;
            assert(t > -2 * kB18);
            borrow = static_cast<std::int64_t>(t < 0) + static_cast<std::int64_t>(t < -kB18);
            w[i] = static_cast<Wide>(t + borrow * kB18);
            previous = high;
        }
        borrow += static_cast<std::int64_t>(previous);
        if (static_cast<std::int64_t>(w[m]) < borrow) {  // qhat was one too many (step D6)
            --qhat;
            borrow -= static_cast<std::int64_t>(add_back(w, v, m));
        }
        w[m] = static_cast<Wide>(static_cast<std::int64_t>(w[m]) - borrow);
        assert(w[m] == 0 && "the window's top word is used up");
        quotient[j] = qhat;
    }
    finish_wide(u, m, d, quotient, count - m, q, r);
}

}  // namespace

void wide_divide(const Cells& a, const Cells& b, Cells& q, Cells& r) { divide_wide(a, b, q, &r); }

void wide_quotient(const Cells& a, const Cells& b, Cells& q) { divide_wide(a, b, q, nullptr); }

}  // namespace bigint_detail::division

#endif  // __SIZEOF_INT128__
