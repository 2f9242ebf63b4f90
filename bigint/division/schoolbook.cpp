// Schoolbook division on words of nine digits, B = 10^9, in integers with
// 32 x 32-bit products: Knuth, TAOCP 4.3.1, Algorithm D as published. The
// path of builds without 128-bit products (32-bit targets); 64-bit builds
// take schoolbook_wide.cpp unless wide_division_words is off. No step calls
// a 64-bit division helper: every division is of two words by one with a
// quotient below B (one divl on 32-bit x86), and splits by B are
// multiplications by a reciprocal.
//
// Normalization (step D1). u and v are multiplied by d = floor(B / (v[m-1] +
// 1)), so that v[m-1] >= B / 2; the remainder is divided back by d exactly
// at the end.
//
// Quotient estimate (step D3). qhat = floor((u[j+m] B + u[j+m-1]) / v[m-1]),
// or B - 1 when u[j+m] = v[m-1], lowered while qhat v[m-2] > rhat B +
// u[j+m-2] (rhat < B): Theorem B and the test of step D3 leave q <= qhat <=
// q + 1, qhat = q + 1 with probability about 2 / B.
//
// Multiply and subtract (step D4). Each product qhat v[i] < B^2 is split
// into words on its own (split_nine); the difference of a word, the
// product's low word and the previous high word lies in [-2 B, B), so only
// a borrow of 0..2 runs from word to word. A window that goes below zero
// means qhat = q + 1: v is added back once (step D6).
#include "config.h"
#include "division/division.h"

#include "digits/pack.h"
#include "digits/put.h"
#include "digits/tens.h"
#include "storage/scratch.h"

#include <algorithm>
#include <cassert>

namespace bigint_detail::division {

namespace {

using Word = std::uint32_t;
using Pair = std::uint64_t;  // a product of two words
constexpr Word kBase = 1000000000;
constexpr std::size_t kDigits = 9;

// floor(p / B) and p mod B for p < B^2. With P = floor(p / 2^29) < 2^31 and
// R = floor(2^61 / B) < 2^32, c = floor(P R / 2^32) lies in (p / B - 1.98,
// p / B]: P loses under 1, worth R / 2^32 < 0.54, and R under 1, worth
// p / 2^61 < 0.44. So p - c B lies in [0, 2 B), below 2^31, and is found
// modulo 2^32: one correction.
constexpr auto kSplitReciprocal = static_cast<Word>((Pair{1} << 61) / kBase);
inline Word split_nine(Pair p, Word& low)
{
    assert(p < Pair{kBase} * kBase);
    const Word c = static_cast<Word>((Pair{static_cast<Word>(p >> 29)} * kSplitReciprocal) >> 32);
    Word rest = static_cast<Word>(p) - c * kBase;
    const Word over = rest >= kBase;
    rest -= over * kBase;
    assert(rest < kBase && Pair{c + over} * kBase + rest == p);
    low = rest;
    return c + over;
}

// floor(t / B) for t < 4 B, as floor(floor(t / 2^9) / 5^9) (B = 2^9 5^9):
// floor(x M / 2^43) with M = ceil(2^43 / 5^9) is floor(x / 5^9) for every
// x < 2^23, since x (M 5^9 - 2^43) < 2^23 727792 < 2^43.
constexpr Word kFourBReciprocal = 4503600;
static_assert(Pair{kFourBReciprocal} * 1953125 - (Pair{1} << 43) == 727792);

// floor((hi B + lo) / d) and its remainder, for hi < d.
inline Word divide_two(Word hi, Word lo, Word d, Word& rest)
{
    assert(hi < d);
    const Pair n = Pair{hi} * kBase + lo;
#if defined(BIGINT_X86_32_KERNELS)
    // One hardware division: the quotient fits in 32 bits since hi < d.
    Word quotient, remainder;
    __asm__("divl %4" : "=a"(quotient), "=d"(remainder)
            : "a"(static_cast<Word>(n)), "d"(static_cast<Word>(n >> 32)), "rm"(d));
    rest = remainder;
    return quotient;
#else
    rest = static_cast<Word>(n % d);
    return static_cast<Word>(n / d);
#endif
}

// Dividends of up to this many words (6,912 digits) keep their words on the
// stack, so that a division of everyday size takes no heap block of its own.
constexpr std::size_t kStackWords = 768;

// The words of nine cells of a into w[0, count), zeros past the cells.
void nine_words_of(const Cells& a, Word* w, std::size_t count)
{
    const std::size_t full = std::min(a.size() / kDigits, count);
    const std::int32_t* cells = a.data();
    for (std::size_t j = 0; j < full; ++j)
        w[j] = word_of<9, Word>(cells + kDigits * j);
    std::fill(w + full, w + count, 0);
    if (full < count && a.size() > kDigits * full) {
        Word top = 0;
        for (std::size_t i = a.size(); i-- > kDigits * full;)
            top = top * 10 + static_cast<Word>(cells[i]);
        w[full] = top;
    }
}

// The nine cells of w < B from d.
inline void cells_of_word(Word w, std::int32_t* d)
{
    const Word ninth = w / 100000000;
    put_eight_digits(d, w - ninth * 100000000);
    d[8] = static_cast<std::int32_t>(ninth);
}

// The cells of w[0, count) in normal form, the length set from the top
// nonzero word's digit count rather than by a scan of the zero cells.
void cells_of_nine(const Word* w, std::size_t count, Cells& out)
{
    while (count > 1 && w[count - 1] == 0)
        --count;
    out.resize(kDigits * count);
    std::int32_t* d = out.data();
    for (std::size_t j = 0; j < count; ++j, d += kDigits)
        cells_of_word(w[j], d);
    out.resize(kDigits * (count - 1) + digit_count(w[count - 1]));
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

// Algorithm D on words: u[0, count) by v[0, m), m >= 2, v[m - 1] != 0, the
// top m words of u below v (u[count - 1] = 0 does it). The quotient's words
// go to q[0, count - m), the remainder's to u[0, m); v is left normalized.
void divide_nine_words(Word* u, std::size_t count, Word* v, std::size_t m, Word* quotient)
{
    const Word d = kBase / (v[m - 1] + 1);
    if (d > 1) {
        multiply_nine(u, count, d);
        multiply_nine(v, m, d);
    }
    const Word top = v[m - 1], next = v[m - 2];
    assert(m >= 2 && top >= kBase / 2 && "a normalized divisor of two words or more");
    for (std::size_t j = count - m; j-- > 0;) {
        Word* w = u + j;  // the window w[0, m], below v B
        Word qhat, rhat;
        if (w[m] >= top) {  // w[m] == top: the estimate B - 1, its remainder w[m-1] + top < 2 B
            qhat = kBase - 1;
            rhat = w[m - 1] + top;
        } else {
            qhat = divide_two(w[m], w[m - 1], top, rhat);
        }
        while (rhat < kBase && Pair{qhat} * next > Pair{rhat} * kBase + w[m - 2]) {
            --qhat;
            rhat += top;
        }
        // w -= qhat v, word by word off the borrow's chain: with the
        // product's low word lo < 2 B (split_nine without its correction,
        // the high word then at most B - 2), t = w[i] + 3 B - lo - high[i-1]
        // lies in [3, 4 B), and its split t = f B + r by a reciprocal is
        // formed apart from the borrow b <= 3 that runs from word to word:
        // the word is r - b, plus B when r < b, and the next borrow 3 - f,
        // plus one when r < b.
        Word borrow = 0, previous = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const Pair p = Pair{qhat} * v[i];
            const Word high = static_cast<Word>((Pair{static_cast<Word>(p >> 29)} * kSplitReciprocal) >> 32);
            const Word low = static_cast<Word>(p) - high * kBase;  // below 2 B
            const Word t = w[i] + 3 * kBase - low - previous;
            const Word f = static_cast<Word>((Pair{t >> 9} * kFourBReciprocal) >> 43);
            const Word rest = t - f * kBase;
            const Word under = rest < borrow;
            w[i] = rest - borrow + under * kBase;
            borrow = 3 - f + under;
            previous = high;
        }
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
    if (d > 1) {
        Word rest = 0;
        for (std::size_t i = m; i-- > 0;)
            u[i] = divide_two(rest, u[i], d, rest);
        assert(rest == 0 && "the normalized remainder is a multiple of d");
    }
}

}  // namespace

void nine_digit_divide(const Cells& a, const Cells& b, Cells& q, Cells& r)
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
    divide_nine_words(u, count, v, m, quotient);
    cells_of_nine(quotient, count - m, q);
    cells_of_nine(u, m, r);
}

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
    // d >= 2^32 > B: two or three words, Algorithm D.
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
    divide_nine_words(u, count, v, m, q);
    if (quotient != nullptr)
        cells_of_nine(q, count - m, *quotient);
    std::uint64_t rest = 0;
    for (std::size_t i = m; i-- > 0;)
        rest = rest * kBase + u[i];
    return rest;
}
}  // namespace bigint_detail::division
