// Schoolbook division on words of nine digits: Knuth, TAOCP 4.3.1,
// Algorithm D, in base B = 10^9.
//
// Alignment instead of normalization. Both operands are taken times 10^s,
// s < 9, so that the divisor's digit count is a multiple of nine: its top
// word v[m-1] is then at least 10^8 = B / 10. The quotient is unchanged and
// the remainder comes out times 10^s, its s low cells zero, which are
// dropped. No multiplication by a normalizing factor and no division back.
//
// Quotient estimate (step D3). For the running remainder u[j .. j+m] < v B,
// let U = u[j+m] B^2 + u[j+m-1] B + u[j+m-2] and V = v[m-1] B + v[m-2]. The
// true digit q satisfies q V <= U (the words dropped from v only make the
// divisor larger), so q <= U / V; and U / V - q < (U / V) / V + 1 < 2 for
// V >= 10^17. U / V is formed in double precision with a relative error below
// 8 2^-53, under 10^-6 for U / V < 1.01 B; adding 10^-5 before truncating
// gives an estimate qhat with q <= qhat <= q + 2 (clamped to B - 1), found
// with no integer division, which 32-bit targets would call a helper for.
// qhat exceeds q only when U / V lies within 10^-5 below an integer, so the
// add-back of step D6 is rare.
//
// Multiply and subtract (step D4). Each product qhat v[i] < B^2 is split into
// high and low words independently of the others, so that the products do
// not wait on a carry chain; only a borrow of 0..3 runs from word to word,
// through one comparison and one addition.
#include "division.h"

#include "cells.h"

#include "../word_digits.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace bigint_detail::division {

namespace {

constexpr std::uint32_t kBase = 1000000000;
using Word = std::uint32_t;

// The words of a 10^s, s < 9: word j holds cells [9 j - s, 9 j - s + 9),
// zeros past the cells.
std::vector<Word> words_of(const Cells& a, std::size_t s, std::size_t count)
{
    std::vector<std::int32_t> padded(9 * count, 0);
    std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), 9 * count - s)),
              padded.begin() + static_cast<std::ptrdiff_t>(s));
    std::vector<Word> w(count);
    for (std::size_t j = 0; j < count; ++j)
        w[j] = word_of<9, Word>(padded.data() + 9 * j);
    return w;
}

// The cells of the value of w[0, count) divided by 10^s (its s low cells are
// zeros), in normal form.
void cells_of(const Word* w, std::size_t count, std::size_t s, Cells& out)
{
    Cells all;
    all.resize(9 * count + 8);  // put_eight_digits writes eight cells a word
    for (std::size_t j = 0; j < count; ++j) {
        const Word top = w[j] / 100000000;
        put_eight_digits(all.data() + 9 * j, w[j] - top * 100000000);
        all[9 * j + 8] = static_cast<std::int32_t>(top);
    }
    std::size_t n = 9 * count;
    while (n > s + 1 && all[n - 1] == 0)
        --n;
    out.assign(all.begin() + static_cast<std::ptrdiff_t>(s), all.begin() + static_cast<std::ptrdiff_t>(n));
    if (out.empty())
        out.assign(1, 0);
}

// Divides u[0, count) by v[0, m) in place: q[j], j < count - m, gets the
// quotient's words and u[0, m) is left holding the remainder. The top m words
// of u stand for a value below v, v[m - 1] >= B / 10 and m >= 2.
void divide_words(Word* u, std::size_t count, const Word* v, std::size_t m, Word* q)
{
    assert(m >= 2 && v[m - 1] >= kBase / 10 && "an aligned divisor of two words or more");
    const double divisor_top = static_cast<double>(v[m - 1]) * kBase + v[m - 2];
    const double inverse = 1.0 / divisor_top;
    for (std::size_t j = count - m; j-- > 0;) {
        Word* w = u + j;  // the running remainder's window w[0, m]
        const double top = (static_cast<double>(w[m]) * kBase + w[m - 1]) * kBase + w[m - 2];
        const double estimate = top * inverse + 1e-5;
        Word qhat = estimate >= kBase - 1 ? kBase - 1 : static_cast<Word>(estimate);
        if (qhat != 0) {
            // t = w[i] - low - high lies in (-2B, B); its own borrow k0 is
            // taken off the chain, which then carries only t0 < borrow.
            constexpr auto kB = static_cast<std::int64_t>(kBase);
            std::int64_t high = 0, borrow = 0;  // borrow 0..3
            for (std::size_t i = 0; i < m; ++i) {
                const std::uint64_t p = static_cast<std::uint64_t>(qhat) * v[i];
                const std::uint64_t ph = Decimal<9>::divide(p);
                const std::int64_t t =
                    static_cast<std::int64_t>(w[i]) - static_cast<std::int64_t>(p - ph * kBase) - high;
                const std::int64_t k0 = (t < 0) + (t < -kB);
                const std::int64_t t0 = t + k0 * kB;
                const std::int64_t below = t0 < borrow;
                w[i] = static_cast<Word>(t0 - borrow + (below ? kB : 0));
                borrow = k0 + below;
                high = static_cast<std::int64_t>(ph);
            }
            std::int64_t rest = static_cast<std::int64_t>(w[m]) - high - borrow;
            while (rest < 0) {  // step D6: qhat was one too large
                --qhat;
                Word carry = 0;
                for (std::size_t i = 0; i < m; ++i) {
                    Word s = w[i] + v[i] + carry;
                    carry = s >= kBase;
                    w[i] = s - carry * kBase;
                }
                rest += carry;
            }
            assert(rest == 0 && "the remainder is below v B^j");
            w[m] = 0;
        }
        q[j] = qhat;
    }
}

}  // namespace

void schoolbook_divide(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    assert(b.size() >= kMinDivisorCells && compare(a, b) >= 0);
    const std::size_t s = (9 - b.size() % 9) % 9;
    const std::size_t m = (b.size() + s) / 9;
    // One word above the dividend's own, zero, so that the first window's
    // top is below the divisor.
    const std::size_t count = (a.size() + s + 8) / 9 + 1;
    std::vector<Word> u = words_of(a, s, count);
    const std::vector<Word> v = words_of(b, s, m);
    std::vector<Word> quotient(count - m, 0);
    divide_words(u.data(), count, v.data(), m, quotient.data());
    std::size_t qn = quotient.size();
    while (qn > 1 && quotient[qn - 1] == 0)
        --qn;
    cells_of(quotient.data(), qn, 0, q);
    cells_of(u.data(), m, s, r);
}

}  // namespace bigint_detail::division
