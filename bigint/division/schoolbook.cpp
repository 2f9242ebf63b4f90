// Schoolbook division on words of nine digits, B = 10^9: Knuth, TAOCP
// 4.3.1, Algorithm D, with the quotient digits estimated in floating point
// and the words left unsettled between steps. The path of builds without
// 128-bit products (32-bit targets); 64-bit builds take schoolbook_wide.cpp
// unless wide_division_words is off.
//
// Alignment instead of normalization. Both operands are taken times 10^s,
// s < 9, so that the divisor's digit count is a multiple of nine: its top
// word v[m-1] is then at least B / 10 and V = v[m-1] B + v[m-2] >= 10^17.
// The quotient is unchanged and the remainder comes out times 10^s, its s
// low cells zero, which are dropped.
//
// Words as signed 64-bit sums. The dividend's words x[k] are int64 and are
// not carried between steps: step j subtracts qhat v[i] from the window
// x[j, j+m] as a low part at x[j+i] and a high part at x[j+i+1] whose sum is
// exactly qhat v[i] B^i, so the window's value is exact however its words
// stand. Only the word below the top is settled into [0, B) before the
// estimate (split_word) and the word above the window is folded into the top.
// Each step adds to a word a low part in (-B, B + 10^3) and a high part in
// [0, B + 1.3 10^4] (below), and a word takes at most m + 1 steps before it
// is settled, so |x[k]| < 2.1 (m + 2) B, below 2^52 for m < 2^20 words
// (asserted): every word and product converts to double exactly where the
// code relies on it, and split_word's precondition holds.
//
// Quotient estimate (step D3). Let R be the window's value and q = floor(R /
// v). With T = x[j+m] B^2 + x[j+m-1] B + x[j+m-2] (the last unsettled), R =
// T B^(m-2) + L and v = V B^(m-2) + L' with 0 <= L' < B^(m-2) and |L| <
// 2.1 (m + 3) B^(m-2), so T / V lies at most 1.1 10^-8 above R / v
// (dropping L' shrinks the divisor; T / V < 1.1 B) and at most 2.2 10^-11
// below it (dropping L). T / V is formed in double precision with a
// relative error below 7 2^-53, under 2 10^-6 absolutely. Subtracting 10^-5
// before taking the floor gives
//     qhat = floor(t - 10^-5),  t in (R / v - 2.1 10^-6, R / v + 2.1 10^-6),
// so q - 1 <= qhat <= q, and qhat = q - 1 only when R / v lies within
// 1.21 10^-5 above the integer q. The estimate never exceeds the digit, so
// no remainder goes negative and there is no add-back (Knuth's step D6);
// instead the remainder after a step, R - qhat v, lies in [0, v (1 +
// 1.21 10^-5)), carried into the next window. Hence every window satisfies
// 0 <= R < (1 + 1.21 10^-5) v B + B and every digit
//     -1 <= qhat < B + 1.3 10^4
// (-1 where the window is below 1.21 10^-5 v, zero for instance). The floor
// is taken by truncating t - 10^-5 + 2, which lies in (1, 2^31): the
// conversion to int32 is defined. The digits are carried into words of
// 0..B-1 once, at the end.
//
// Final correction. The last remainder lies in [0, 2 v): one comparison
// against v, and v is taken off once more when it is not below, as happens
// for every exact multiple (R / v an integer makes qhat = q - 1).
//
// Multiply and subtract (step D4). Each product qhat v[i], |qhat v[i]| <
// 2^61, is split into high = trunc(qhat v[i] 10^-9), within one of
// floor(qhat v[i] / B) since the double product errs by under 2^-20, and the
// exact low part qhat v[i] - high B: the products are independent, with no
// carry or borrow chain between words.
#include "division/division.h"

#include "digits/pack.h"
#include "digits/put.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace bigint_detail::division {

namespace {

constexpr std::uint32_t kBase = 1000000000;
constexpr auto kB = static_cast<std::int64_t>(kBase);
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

// Words of unsettled sums stay below this in magnitude (see the top).
constexpr std::int64_t kWordLimit = std::int64_t{1} << 52;
// The most divisor words for which they do.
constexpr std::size_t kMostDivisorWords = std::size_t{1} << 20;

// floor(x / B) into carry and x - B floor(x / B) into x, for |x| < 2^52.
// double(x) is exact and the product by 10^-9 errs by under 2^-20 (|x / B| <
// 2^23), so the truncation c lies within one of floor(x / B) (truncation
// toward zero adds at most one for negative x, the rounding at most one
// either way near an integer) and x - c B in [-B, 2 B): one correction.
inline void split_word(std::int64_t& x, std::int64_t& carry)
{
    assert(x > -kWordLimit && x < kWordLimit && "an unsettled word in range");
    // The truncated estimate errs either way at random: the corrections are
    // masks, not branches.
    auto c = static_cast<std::int64_t>(static_cast<double>(x) * 1e-9);
    std::int64_t r = x - c * kB;
    const std::int64_t below = r >> 63;  // -1 when r < 0
    r += below & kB;
    c += below;
    const std::int64_t above = -static_cast<std::int64_t>(r >= kB);
    r -= above & kB;
    c -= above;
    assert(r >= 0 && r < kB);
    x = r;
    carry = c;
}

// Carries x[0, count) into words of 0..B-1, from the bottom; the value must
// be non-negative and fit.
void settle_words(std::int64_t* x, std::size_t count)
{
    std::int64_t carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        x[i] += carry;
        split_word(x[i], carry);
    }
    assert(carry == 0 && "the value fits its words");
}

// The quotient's words q[0, count - m) and the remainder's r[0, m) of u[0,
// count) by v[0, m), where the top m words of u stand for a value below v,
// v[m - 1] >= B / 10 and m >= 2.
void divide_words(const Word* u, std::size_t count, const Word* v, std::size_t m, Word* q,
                  Word* r)
{
    assert(m >= 2 && v[m - 1] >= kBase / 10 && "an aligned divisor of two words or more");
    assert(m < kMostDivisorWords && "unsettled words stay below 2^52");
    std::vector<std::int64_t> x(u, u + count);
    x.push_back(0);
    std::vector<std::int64_t> digits(count - m);
    const double inverse = 1.0 / (static_cast<double>(v[m - 1]) * kBase + v[m - 2]);
    for (std::size_t j = count - m; j-- > 0;) {
        std::int64_t* w = x.data() + j;  // the window w[0, m]; nothing above it
        std::int64_t carry;
        w[m] += w[m + 1] * kB;
        w[m + 1] = 0;
        split_word(w[m - 1], carry);
        w[m] += carry;
        const double top = (static_cast<double>(w[m]) * kBase + static_cast<double>(w[m - 1])) * kBase
                           + static_cast<double>(w[m - 2]);
        // floor(t - 10^-5) by truncating t - 10^-5 + 2, in (1, 2^31)
        const double shifted = top * inverse - 1e-5 + 2;
        assert(shifted > 1 && shifted < 2147483648.0 && "the estimate's range");
        const auto qhat = static_cast<std::int32_t>(shifted) - 2;
        assert(qhat >= -1 && qhat < kB + 13000 && "a digit before the final carry");
        if (qhat != 0) {
            for (std::size_t i = 0; i < m; ++i) {
                const std::int64_t p = std::int64_t{qhat} * static_cast<std::int32_t>(v[i]);
                const auto high = static_cast<std::int64_t>(static_cast<double>(p) * 1e-9);
                w[i] -= p - high * kB;
                w[i + 1] -= high;
            }
        }
        digits[j] = qhat;
    }
    // 0 <= remainder < 2 v: at most one more v to take off, as for every
    // exact multiple.
    settle_words(x.data(), m + 1);
    bool at_least_v = x[m] != 0;
    if (!at_least_v) {
        std::size_t i = m;
        while (i-- > 0 && x[i] == v[i]) {
        }
        at_least_v = i == static_cast<std::size_t>(-1) || x[i] > v[i];
    }
    if (at_least_v) {
        for (std::size_t i = 0; i < m; ++i)
            x[i] -= v[i];
        settle_words(x.data(), m + 1);
        ++digits[0];
    }
    settle_words(digits.data(), digits.size());
    for (std::size_t i = 0; i < m; ++i)
        r[i] = static_cast<Word>(x[i]);
    for (std::size_t j = 0; j < digits.size(); ++j)
        q[j] = static_cast<Word>(digits[j]);
}

}  // namespace

void nine_digit_divide(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    assert(b.size() >= kMinDivisorCells && compare(a, b) >= 0);
    const std::size_t s = (9 - b.size() % 9) % 9;
    const std::size_t m = (b.size() + s) / 9;
    // One word above the dividend's own, zero, so that the first window's
    // top is below the divisor.
    const std::size_t count = (a.size() + s + 8) / 9 + 1;
    std::vector<Word> u = words_of(a, s, count);
    const std::vector<Word> v = words_of(b, s, m);
    std::vector<Word> quotient(count - m), rest(m);
    divide_words(u.data(), count, v.data(), m, quotient.data(), rest.data());
    std::size_t qn = quotient.size();
    while (qn > 1 && quotient[qn - 1] == 0)
        --qn;
    cells_of(quotient.data(), qn, 0, q);
    cells_of(rest.data(), m, s, r);
}

}  // namespace bigint_detail::division
