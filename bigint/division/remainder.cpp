// Remainders by divisors that fit in 64 bits, for modulo, without forming
// the quotient's cells.
//
// A short dividend takes the short division (short.cpp) and drops its
// quotient. A longer one is not a chain of dependent divisions: the work is
// cut so that most multiplications are independent of any remainder.
//  - On x86-64, dividends of up to three words of 19 digits take one
//    hardware division a word (remainder_by_divisions): fewer instructions
//    than any set-up of the paths below.
//  - Divisors below 2^64 / (16 10^4) take block sums: each block of the
//    dividend is reduced to one word by fixed weights 10^(4 j) mod d, one
//    multiplication per four cells with no chain through them, and the blocks
//    are joined by Horner's rule with one multiplication a block (Shoup's
//    method for the fixed factor).
//  - With 128-bit products, divisors below 2^63 and dividends shorter than
//    the block sums' reach take folds of 18-digit words: the running value
//    is kept unreduced in two machine words, so a word costs two independent
//    multiplications and no division in the chain (see remainder_by_folds).
//  - Larger divisors take k = 1 to 5 digits a step (d 10^k <= 2^64 - 1) in
//    four independent chains over quarters of the dividend, each step a
//    Barrett reduction in place of a division; the four remainders are joined
//    at the end.
// The high products come from 32-bit pieces where the compiler has no
// 128-bit type, so no step calls a 64-bit division helper on 32-bit targets.
#include "division/division.h"

#include "cells/kernels.h"
#include "digits/pack.h"
#include "digits/tens.h"
#include "digits/word_divider.h"
#include "tuning.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <limits>

namespace bigint_detail::division {

namespace {

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// x mod d for x < 2^64 with m = floor((2^64 - 1) / d): m >= (2^64 - d) / d
// makes the estimate floor(x m / 2^64) either the quotient or one below it.
struct Barrett {
    std::uint64_t d, m;
    explicit Barrett(std::uint64_t divisor) : d(divisor), m(kMax64 / divisor) {}
    // floor(x m / 2^64).
    std::uint64_t estimate(std::uint64_t x) const
    {
#if !defined(__SIZEOF_INT128__)
        // Without 128-bit products a divisor above 2^32 leaves m below 2^32,
        // and the high half takes two 32 x 32-bit products instead of four:
        // x1 m + floor(x0 m / 2^32) <= (2^32 - 1)^2 + 2^32 - 1 fits.
        if (m >> 32 == 0) {
            const auto m0 = static_cast<std::uint32_t>(m);
            const std::uint64_t low = std::uint64_t{static_cast<std::uint32_t>(x)} * m0;
            return (std::uint64_t{static_cast<std::uint32_t>(x >> 32)} * m0 + (low >> 32)) >> 32;
        }
#endif
        return bigint_detail::high_product(x, m);
    }
    std::uint64_t reduce(std::uint64_t x) const
    {
        const std::uint64_t r = x - estimate(x) * d;
        return r >= d ? r - d : r;
    }
};

// a b mod d for a, b < d: in one 128-bit product where there is one, else by
// doubling and adding modulo d (used only to join the chains, a few dozen
// times a call).
std::uint64_t multiply_mod(std::uint64_t a, std::uint64_t b, std::uint64_t d)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<std::uint64_t>(static_cast<Wide>(a) * b % d);
#else
    auto add_mod = [d](std::uint64_t x, std::uint64_t y) {  // x, y < d
        return x >= d - y ? x - (d - y) : x + y;
    };
    std::uint64_t r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        r = add_mod(r, r);
        if ((b >> bit) & 1)
            r = add_mod(r, a);
    }
    return r;
#endif
}

std::uint64_t power_mod(std::uint64_t b, std::size_t e, std::uint64_t d)
{
    std::uint64_t r = 1 % d;
    for (b %= d; e != 0; e >>= 1) {
        if (e & 1)
            r = multiply_mod(r, b, d);
        b = multiply_mod(b, b, d);
    }
    return r;
}

// The chains for K digits a step (d 10^K <= 2^64 - 1, so that r 10^K + c <
// d 10^K fits), K fixed so that a chunk's digits combine in straight-line
// code. Chunk j holds cells [j K, j K + K); the top one, perhaps shorter, is
// taken first, on its own.
template <std::size_t K>
std::uint64_t remainder_chains(const Cells& a, std::uint64_t d)
{
    constexpr std::uint64_t step = [] {
        std::uint64_t s = 1;
        for (std::size_t i = 0; i < K; ++i)
            s *= 10;
        return s;
    }();
    const std::int32_t* cells = a.data();
    auto chunk = [cells](std::size_t j) {
        std::uint64_t c = 0, scale = 1;
        for (std::size_t i = 0; i < K; ++i, scale *= 10)
            c += scale * static_cast<std::uint64_t>(cells[j * K + i]);
        return c;
    };
    const Barrett b(d);
    const std::size_t whole = a.size() / K;
    std::uint64_t top = 0;
    for (std::size_t i = a.size(); i-- > whole * K;)
        top = top * 10 + static_cast<std::uint64_t>(cells[i]);
    const std::size_t quarter = whole / 4;  // chains 0..2; chain 3 takes the rest
    std::uint64_t r0 = 0, r1 = 0, r2 = 0, r3 = b.reduce(top);
    for (std::size_t j = quarter; j-- > 0;) {
        r0 = b.reduce(r0 * step + chunk(j));
        r1 = b.reduce(r1 * step + chunk(quarter + j));
        r2 = b.reduce(r2 * step + chunk(2 * quarter + j));
    }
    for (std::size_t j = whole; j-- > 3 * quarter;)
        r3 = b.reduce(r3 * step + chunk(j));
    const std::uint64_t shift = power_mod(step, quarter, d);  // 10^(K quarter) mod d
    std::uint64_t r = r3;
    for (std::uint64_t lower : {r2, r1, r0}) {
        const std::uint64_t upper = multiply_mod(r, shift, d);  // both below d
        r = upper >= d - lower ? upper - (d - lower) : upper + lower;
    }
    return r;
}

// Remainders by block sums, for divisors with L 10^4 d < 2^64 for some L of
// at least kMinBlockWords. The dividend is cut from the bottom into blocks of
// C = 4 L cells, each read as L words of four digits w_j (j from the block's
// bottom). With e_j = 10^(4 j) mod d, the block's value V = sum w_j 10^(4 j)
// is congruent to S = sum w_j e_j, and S < L 10^4 d fits in 64 bits: the
// products are independent of each other and of any remainder, so a block
// costs one multiplication per four cells with no chain through them. The
// blocks are then joined from the top by Horner's rule,
// r <- (r 10^C + V) mod d, with one Barrett reduction of S and one
// multiplication by the fixed P = 10^C mod d (Shoup's method) per block.
// At most 512 words a block, so that the weights (4 KiB) stay in the
// first-level cache beside the cells streaming past; not tuned further.
constexpr std::size_t kMinBlockWords = 16;
constexpr std::size_t kMaxBlockWords = 512;

// w P mod d, up to one d, for any 64-bit w, P < d < 2^63: with
// P' = floor(P 2^64 / d) and q = floor(w P' / 2^64), q <= w P / d and
// q > w P / d - 2, so w P - q d (computed modulo 2^64) lies in [0, 2 d).
struct FixedFactor {
    std::uint64_t p, scaled;
#if defined(__SIZEOF_INT128__)
    FixedFactor(std::uint64_t factor, const Barrett& b) : p(factor), scaled(0)
    {
        // floor(p 2^64 / d) by binary long division; p < d < 2^63 keeps
        // 2 rest below 2^64.
        const std::uint64_t d = b.d;
        std::uint64_t rest = p;
        for (int bit = 63; bit >= 0; --bit) {
            rest <<= 1;
            if (rest >= d) {
                rest -= d;
                scaled |= std::uint64_t{1} << bit;
            }
        }
    }
#else
    // floor(p 2^64 / d) by long division in four digits of 16 bits, each
    // floor(rest 2^16 / d) < 2^16 by the Barrett estimate and one correction:
    // the block sums' divisors lie below 2^64 / (16 10^4) < 2^47, so rest
    // 2^16 < d 2^16 fits in 64 bits (the binary long division's 64 steps
    // cost some 800 instructions on 32-bit targets).
    FixedFactor(std::uint64_t factor, const Barrett& b) : p(factor), scaled(0)
    {
        assert(b.d >> 47 == 0);
        std::uint64_t rest = p;
        for (int digit = 0; digit < 4; ++digit) {
            const std::uint64_t x = rest << 16;
            std::uint64_t q = b.estimate(x);
            rest = x - q * b.d;
            if (rest >= b.d) {
                rest -= b.d;
                ++q;
            }
            scaled = scaled << 16 | q;
        }
    }
#endif
    std::uint64_t times(std::uint64_t w, std::uint64_t d) const
    {
        return w * p - bigint_detail::high_product(w, scaled) * d;
    }
};

// The largest power of two L <= kMaxBlockWords with L 10^4 d < 2^64; 0 when
// even kMinBlockWords is too many.
constexpr std::size_t block_words(std::uint64_t d)
{
    const std::uint64_t most = kMax64 / 10000 / d;
    std::size_t l = kMaxBlockWords;
    while (l >= kMinBlockWords && l > most)
        l /= 2;
    return l >= kMinBlockWords ? l : 0;
}

// The weights are made afresh on every call, one multiplication each, and
// the blocks joined by a chain of multiplications, one link a block: for n
// cells about L + n / (4 L) steps, least near L = sqrt(n) / 2. The power of
// two L from kMinBlockWords on with L^2 <= n < 4 L^2 (a dividend of 2,000
// cells takes 32 weights, not the 512 of the longest block).
constexpr std::size_t balanced_block_words(std::size_t n)
{
    std::size_t l = kMinBlockWords;
    while (2 * l <= kMaxBlockWords && 4 * l * l <= n)
        l *= 2;
    return l;
}

// S = sum w_j e_j over the words of four cells of c[0, n), the last word
// from the cells that are left.
std::uint64_t block_sum(const std::int32_t* c, std::size_t n, const std::uint64_t* e)
{
    const std::size_t whole = n / 4;
    const std::uint64_t s = bigint_detail::cell_kernels().weighted_words(c, whole, e);
    std::uint32_t word = 0;
    for (std::size_t i = n; i-- > 4 * whole;)
        word = word * 10 + static_cast<std::uint32_t>(c[i]);
    return s + word * e[whole];
}

std::uint64_t remainder_by_blocks(const Cells& a, std::uint64_t d, std::size_t l)
{
    const Barrett b(d);
    const std::size_t cells_per_block = 4 * l;
    const std::size_t n = a.size();
    // e_0 .. e_L, the last one P. Only as many as the words of one block of
    // a shorter dividend are needed, and P then not at all.
    const std::size_t words = n < cells_per_block ? n / 4 + 1 : l + 1;
    // The first four in one chain (e 10^4 < 10^4 d < 2^64), the rest in four
    // independent ones, e_(j+4) = e_j 10^16 mod d.
    std::uint64_t e[kMaxBlockWords + 4];
    e[0] = d == 1 ? 0 : 1;
    for (std::size_t j = 1; j < 4; ++j)
        e[j] = b.reduce(e[j - 1] * 10000);
    const FixedFactor four_words(b.reduce(e[3] * 10000), b);
    for (std::size_t j = 4; j < words; ++j) {
        const std::uint64_t t = four_words.times(e[j - 4], d);
        e[j] = t >= d ? t - d : t;
    }
    const std::size_t whole = n / cells_per_block;
    const std::int32_t* cells = a.data();
    const std::size_t top = n - whole * cells_per_block;
    std::uint64_t r = b.reduce(block_sum(cells + whole * cells_per_block, top, e));
    if (whole == 0)
        return r;
    const FixedFactor shift(e[l], b);
    for (std::size_t k = whole; k-- > 0;) {
        const std::uint64_t v = b.reduce(block_sum(cells + k * cells_per_block, cells_per_block, e));
        std::uint64_t t = shift.times(r, d);  // in [0, 2 d)
        t = t >= d ? t - d : t;
        t += v;  // in [0, 2 d), below 2^64 since d < 2^63
        r = t >= d ? t - d : t;
    }
    return r;
}

// The divisors that miss the block sums are those with fewer than
// kMinBlockWords words a block, d > (2^64 - 1) / 10^4 / kMinBlockWords,
// about 1.15 10^14; for the smallest of them d 10^6 > 2^64 - 1, so the chains
// take at most five digits a step.
constexpr std::uint64_t kSmallestChainDivisor = kMax64 / 10000 / kMinBlockWords + 1;
constexpr std::size_t kMostChainDigits = 5;
static_assert(block_words(kSmallestChainDivisor) == 0 && block_words(kSmallestChainDivisor - 1) != 0);
static_assert(digits_per_step(kSmallestChainDivisor) == kMostChainDigits);

#if defined(__SIZEOF_INT128__)
// Remainders by folds, for d < 2^62 (after the approach of Moller and
// Granlund's remainder of two limbs a step, here on words of T decimal
// digits). The dividend read so far is congruent modulo d to x = h 2^64 + l,
// two words; the next two words u1, u0 < T make it x T^2 + u1 T + u0,
// congruent to
//   h C4 + l C3 + u1 C1 + u0,  C1 = T mod d, C3 = T^2 mod d, C4 = 2^64 C3 mod d,
// the new x. With h < 2 d it is below 2 d^2 + 2^64 d + T d + T <= 2^64 2 d
// for d < 2^62 (2 d + T + T / d <= 2^64), so h stays below 2 d and x below
// 2^128. The products are independent of each other, so two words cost one
// multiplication and a 128-bit sum in the chain, with no division; the top
// word, when the count is odd, makes x = l C1 + u with h = 0 before. At the
// end one subtraction brings h below d and x is reduced by one division of
// two words by one. Words of 16 cells where SSE2 joins them (two_words_of),
// of 18 elsewhere.
__extension__ typedef unsigned __int128 Wide2;
constexpr std::uint64_t kMostFoldDivisor = (std::uint64_t{1} << 62) - 1;
#if defined(BIGINT_X86_64)
constexpr std::size_t kFoldCells = 16;
std::uint64_t fold_word(const std::int32_t* c)
{
    const std::uint64_t w = two_words_of(c, reinterpret_cast<const __m128i*>(kKeepCells));
    return (w & 0xFFFFFFFFu) + (w >> 32) * 100000000u;
}
#else
constexpr std::size_t kFoldCells = 18;
std::uint64_t fold_word(const std::int32_t* c)
{
    return word_of<9, std::uint64_t>(c) + word_of<9, std::uint64_t>(c + 9) * 1000000000;
}
#endif

std::uint64_t remainder_by_folds(const Cells& a, std::uint64_t d)
{
    assert(d <= kMostFoldDivisor);
    constexpr std::uint64_t kWord = kStepBounds.power[kFoldCells];  // T
    const WordDivider divider(d);
    // Each division's top word is below d: 0, then c1 (c1 T < d 2^64), c3.
    std::uint64_t c1 = 0, c3 = 0, c4 = 0;
    divider.divide(0, kWord, c1);
    const Wide2 square = static_cast<Wide2>(c1) * kWord;
    divider.divide(static_cast<std::uint64_t>(square >> 64), static_cast<std::uint64_t>(square), c3);
    divider.divide(c3, 0, c4);
    const std::int32_t* cells = a.data();
    std::size_t j = a.size() / kFoldCells;
    std::uint64_t l = 0, h = 0;
    for (std::size_t i = a.size(); i-- > kFoldCells * j;)
        l = l * 10 + static_cast<std::uint64_t>(cells[i]);
    if (j % 2 != 0) {
        const Wide2 x = static_cast<Wide2>(l) * c1 + fold_word(cells + kFoldCells * --j);
        h = static_cast<std::uint64_t>(x >> 64);
        l = static_cast<std::uint64_t>(x);
    }
    for (; j != 0; j -= 2) {
        const std::int32_t* c = cells + kFoldCells * (j - 2);
        const Wide2 words = static_cast<Wide2>(fold_word(c + kFoldCells)) * c1 + fold_word(c);
        const Wide2 x = static_cast<Wide2>(h) * c4 + static_cast<Wide2>(l) * c3 + words;
        h = static_cast<std::uint64_t>(x >> 64);
        l = static_cast<std::uint64_t>(x);
    }
    h = h >= d ? h - d : h;
    std::uint64_t r = 0;
    divider.divide(h, l, r);
    return r;
}
#endif

#if defined(BIGINT_X86_64_KERNELS)
// Dividends of up to three words of 19 digits by one hardware division a
// word, from the top: with r < d the remainder so far and w < 10^19 the next
// word, r 10^19 + w < d 10^19 < d 2^64, so the division of two words by one
// fits and leaves the next r. The folds first find three powers of 10^16
// modulo d, each a division by the divisor's reciprocal, after the hardware
// division that makes the reciprocal; against them (x = w % m by 12 digits,
// AVX2, callgrind per call, folds / divisions): 40 cells 603 / 472
// instructions, 50 cells 601 / 475, 56 cells 635 / 491; 40 cells 91.8 / 72.4
// ns (medians of 8 alternated runs, AMD EPYC, Zen 3, no AVX-512).
constexpr std::size_t kMostDividedCells = 57;

std::uint64_t remainder_by_divisions(const Cells& a, std::uint64_t d)
{
    static_assert(Cells::kInlineCells >= 38 + 16, "masked_word_of reads 16 cells from cell 38");
    const std::size_t n = a.size();
    assert(n >= 1 && n <= kMostDividedCells);
    const std::int32_t* cells = a.data();
    std::size_t from = (n - 1) / 19 * 19;
    std::uint64_t r = masked_word_of(cells + from, n - from);
    r = r < d ? r : r % d;
    while (from != 0) {
        from -= 19;
        const Wide2 x = static_cast<Wide2>(r) * 10000000000000000000ULL + masked_word_of(cells + from, 19);
        divide_words(static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x), d, r);
    }
    return r;
}
#endif

}  // namespace

// Dividends shorter than this many steps of k digits take the short
// division. Without 128-bit products the short division is dearer and the
// block sums win sooner: measured on a 32-bit build (AVX2, 12-digit divisor,
// ns, short division / block sums): 100 cells 918 / 1018, 200 cells
// 1394 / 1256. With the Barrett steps for divisors from 2^32 (schoolbook.cpp;
// interleaved, fastest of 15, two runs): 200 cells 346 / 459, 312 / 305;
// 300 cells 509 / 518, 459 / 346; 600 cells 894 / 513, 887 / 501.
#if defined(__SIZEOF_INT128__)
constexpr std::size_t kShortestBlockDividend = 64;
#else
constexpr std::size_t kShortestBlockDividend = 20;
#endif


std::uint64_t short_remainder(const Cells& a, std::uint64_t d)
{
    assert(d != 0 && "a divisor of zero is refused before");
#if defined(BIGINT_X86_64_KERNELS)
    if (a.size() <= kMostDividedCells)
        return remainder_by_divisions(a, d);
#endif
#if defined(__SIZEOF_INT128__)
    if (d <= kMostFoldDivisor && a.size() < kLongestFoldDividend)
        return remainder_by_folds(a, d);
#else
    // A divisor of D digits takes k >= 19 - D digits a step (d 10^(19 - D) <
    // 10^19 < 2^64): shorter dividends than that bound allows go to the short
    // division without the nineteen 64-bit comparisons that find k.
    if (const std::size_t digits = digit_count(d); digits < 19 && a.size() < kShortestBlockDividend * (19 - digits))
        return d >> 32 != 0 && wide_divisor_steps ? wide_word_divide(a, d, digits, nullptr) : short_divide(a, d, nullptr);
#endif
    const std::size_t k = digits_per_step(d);
    if (k == 0 || a.size() < kShortestBlockDividend * k)
        return short_divide(a, d, nullptr);
    if (const std::size_t l = block_words(d); l != 0)
        return remainder_by_blocks(a, d, std::min(l, balanced_block_words(a.size())));
    assert(k <= kMostChainDigits);
    switch (k) {
    case 1:
        return remainder_chains<1>(a, d);
    case 2:
        return remainder_chains<2>(a, d);
    case 3:
        return remainder_chains<3>(a, d);
    case 4:
        return remainder_chains<4>(a, d);
    default:
        return remainder_chains<5>(a, d);
    }
}

}  // namespace bigint_detail::division
