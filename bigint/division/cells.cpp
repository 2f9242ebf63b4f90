// Linear helpers of the division paths, and their settled products.
#include "config.h"
#include "division/cells.h"

#include "cells/kernels.h"

#include "products.h"
#include "transform/packed.h"
#include "transform/plan.h"

#if defined(BIGINT_X86_64)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace bigint_detail::division {

void trim(Cells& a)
{
    std::size_t n = a.size();
    while (n > 1 && a[n - 1] == 0)
        --n;
    a.resize(n == 0 ? 1 : n, 0);
}

int compare(const Cells& a, const Cells& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// The carry or borrow past b's cells runs on through a's, by the cell
// kernels over b's span.
void add_into(Cells& a, const Cells& b)
{
    if (a.size() < b.size())
        a.resize(b.size(), 0);
    std::uint32_t carry = cell_kernels().add(a.data(), a.data(), b.data(), b.size(), 0);
    for (std::size_t i = b.size(); carry != 0 && i < a.size(); ++i) {
        carry = a[i] == 9;
        a[i] = carry != 0 ? 0 : a[i] + 1;
    }
    if (carry != 0)
        a.push_back(1);
}

void subtract_from(Cells& a, const Cells& b)
{
    assert(compare(a, b) >= 0 && "the subtrahend is not the greater");
    std::uint32_t borrow = cell_kernels().subtract(a.data(), a.data(), b.data(), b.size(), 0);
    for (std::size_t i = b.size(); borrow != 0; ++i) {
        borrow = a[i] == 0;
        a[i] = borrow != 0 ? 9 : a[i] - 1;
    }
    trim(a);
}

void increment(Cells& a)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != 9) {
            ++a[i];
            return;
        }
        a[i] = 0;
    }
    a.push_back(1);
}

void decrement(Cells& a)
{
    assert((a.size() > 1 || a[0] > 0) && "a is at least 1");
    std::size_t i = 0;
    for (; a[i] == 0; ++i)
        a[i] = 9;
    --a[i];
    trim(a);
}

Cells cells_range(const Cells& a, std::size_t from, std::size_t count)
{
    Cells r;
    if (from >= a.size()) {
        r.assign(1, 0);
        return r;
    }
    const std::size_t to = std::min(a.size(), from + count);
    r.assign(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(to));
    trim(r);
    return r;
}

Cells cells_from(const Cells& a, std::size_t t) { return cells_range(a, t, a.size()); }

Cells joined(const Cells& a, std::size_t t, const Cells& low)
{
    assert(low.size() <= t || (low.size() == 1 && low[0] == 0));
    Cells r;
    if (a.size() == 1 && a[0] == 0) {
        r = low;
        return r;
    }
    r.resize(t + a.size());
    std::copy(low.begin(), low.begin() + static_cast<std::ptrdiff_t>(std::min(t, low.size())), r.begin());
    std::fill(r.begin() + static_cast<std::ptrdiff_t>(std::min(t, low.size())),
              r.begin() + static_cast<std::ptrdiff_t>(t), 0);
    std::copy(a.begin(), a.end(), r.begin() + static_cast<std::ptrdiff_t>(t));
    return r;
}

Cells power_of_ten(std::size_t t)
{
    Cells r;
    r.assign(t + 1, 0);
    r[t] = 1;
    return r;
}

void drop_low(Cells& a, std::size_t t)
{
    if (t >= a.size()) {
        a.assign(1, 0);
        return;
    }
    a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(t));
    trim(a);
}

Cells low_difference(const Cells& a, const Cells& b, std::size_t k)
{
    Cells r;
    r.assign(k, 0);
    std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(k, a.size())), r.begin());
    std::int32_t borrow = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const std::int32_t s = r[i] - (i < b.size() ? b[i] : 0) - borrow;
        borrow = s < 0;
        r[i] = s + 10 * borrow;
    }
    return r;
}

Cells product(const Cells& a, const Cells& b) { return product(a.data(), a.size(), b.data(), b.size()); }

Cells product(const std::int32_t* a, std::size_t na, const std::int32_t* b, std::size_t nb)
{
    // Zero cells at the bottom contribute nothing and are left out, as in
    // operator*=.
    std::size_t za = 0, zb = 0;
    while (za < na && a[za] == 0)
        ++za;
    while (zb < nb && b[zb] == 0)
        ++zb;
    Cells p;
    if (za == na || zb == nb) {
        p.assign(1, 0);
        return p;
    }
    const std::size_t n = na - za, m = nb - zb;
    p.resize(na + nb + 1);
    std::fill(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(za + zb), 0);
    std::int32_t* acc = p.data() + za + zb;
    acc[n + m - 1] = 0;
    acc[n + m] = 0;
    product_cells(a + za, n, b + zb, m, acc);
    if (product_path(n, m) == ProductPath::decimal_schoolbook) {
        // Column sums and their carries fit 32 bits (products.h).
        std::int32_t carry = 0;
        for (std::size_t i = 0; i <= n + m; ++i) {
            const std::int32_t v = acc[i] + carry;
            carry = v / 10;
            acc[i] = v - 10 * carry;
        }
    }
    trim(p);
    return p;
}

namespace {

// floor(v / 10) and v mod 10 for -20 <= v < 2^31 - 20.
inline std::int32_t settle_digit(std::int32_t v, std::int32_t& digit)
{
    const std::int32_t carry = static_cast<std::int32_t>(static_cast<std::uint32_t>(v + 20) / 10) - 2;
    digit = v - 10 * carry;
    return carry;
}

// carry 10^N added into w (as carry, 10^N = 1 modulo M), until none is left:
// each pass leaves a carry of at most one in either direction, and the
// second wraps into (or out of) a value that then holds it.
void wrap_carry(Cells& w, std::int32_t carry)
{
    const std::size_t n = w.size();
    while (carry != 0) {
        for (std::size_t i = 0; i < n && carry != 0; ++i)
            carry = settle_digit(w[i] + carry, w[i]);
    }
}


// Whether the wrapped product of N = K 2^log cells is taken: on 32-bit
// builds only where its transform is shorter than the one that holds the
// whole product's ceil(n / K) + ceil(m / K) - 1 word columns, the same K a
// word; where it is not, the whole product is the cheaper there, without the
// folds (callgrind, a 2 10^5 by 10^5-digit division, the reciprocal's b xh
// whole at every level: 129.6 to 128.3 million instructions). On 64-bit
// builds the wrapped one stays the cheaper at the same length (41.8 to 42.6
// million with the whole).
bool wrap_pays(std::size_t n, std::size_t m, std::size_t cells)
{
    if (sizeof(void*) >= 8)
        return true;
    const auto k = static_cast<std::size_t>(packed_word_digits(std::min(n, m)));
    return cells / k < (std::size_t{1} << ntt::ceil_log2((n + k - 1) / k + (m + k - 1) / k - 1));
}

}  // namespace

Cells wrapped_product(const Cells& a, const Cells& b, std::size_t least)
{
    return wrapped_product(a.data(), a.size(), b.data(), b.size(), least);
}

Cells wrapped_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                      std::size_t least)
{
    Cells w;
    if (product_path(n, m) == ProductPath::packed_transform) {
        if (const std::size_t cells = wrapped_product_cells(n, m, least);
            cells != 0 && wrap_pays(n, m, cells)) {
            w.resize(cells);
            wrapped_transform_product(a, n, b, m, cells, w.data());
            return w;
        }
    }
    w.assign(least, 0);
    residue_minus(w, product(a, n, b, m));  // (p - 0) mod M
    return w;
}

void residue_minus(Cells& w, const Cells& a)
{
    const std::size_t n = w.size();
    std::int32_t* const to = w.data();
    const std::int32_t* const from = a.data();
    std::int32_t carry = 0;
    if (a.size() <= 2 * n) {
        // The usual case, at most two pieces of a: w = a_low - w modulo 10^n,
        // then + a_high, by the cell kernels (a carry chain of one cell at a
        // time, with its division by ten, cost a Newton division at 10^5
        // digits a fifth of its time); the carries out of the top, 10^n = 1,
        // go in at the bottom.
        const CellKernels& kernels = cell_kernels();
        const std::size_t low = std::min(n, a.size()), high = a.size() - low;
        std::uint32_t borrow = kernels.subtract(to, from, to, low, 0);
        if (low < n) {  // 0 - w - borrow modulo 10^(n - low): nines' complement plus 1 - borrow
            std::int32_t* const top = to + low;
            const std::size_t k = n - low;
            for (std::size_t i = 0; i < k; ++i)
                top[i] = 9 - top[i];
            std::int32_t one = 1 - static_cast<std::int32_t>(borrow);
            for (std::size_t i = 0; one != 0 && i < k; ++i)
                one = settle_digit(top[i] + one, top[i]);
            borrow = one == 0;  // none only where the 1 ran out of the top: cells and borrow 0
        }
        std::uint32_t up = high != 0 ? kernels.add(to, to, from + n, high, 0) : 0;
        for (std::size_t i = high; up != 0 && i < n; ++i)
            up = static_cast<std::uint32_t>(settle_digit(to[i] + 1, to[i]));
        carry = static_cast<std::int32_t>(up) - static_cast<std::int32_t>(borrow);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            std::int32_t v = carry - to[i];
            for (std::size_t j = i; j < a.size(); j += n)
                v += from[j];
            carry = settle_digit(v, to[i]);
        }
    }
    wrap_carry(w, carry);
}

namespace {

// Whether the eight cells from c all equal value: with SSE2, two
// comparisons of four cells, as the compiler leaves the scalar loop scalar
// (callgrind, a 2 10^5 by 10^5-digit division: 31.90 to 31.23 million
// instructions; 2 10^4 by 10^4 2.380 to 2.369 million).
inline bool eight_equal(const std::int32_t* c, std::int32_t value)
{
#if defined(BIGINT_X86_64)
    const __m128i v = _mm_set1_epi32(value);
    const __m128i low = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)), v);
    const __m128i high = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 4)), v);
    return _mm_movemask_epi8(_mm_and_si128(low, high)) == 0xFFFF;
#else
    std::int32_t differ = 0;
    for (std::size_t k = 0; k < 8; ++k)
        differ |= c[k] ^ value;
    return differ == 0;
#endif
}

// The first i >= from (up to end) with c[i] != value, eight cells a step
// over the run first: the residues hold long runs of zeros and nines.
std::size_t run_end_up(const std::int32_t* c, std::size_t from, std::size_t end, std::int32_t value)
{
    std::size_t i = from;
    while (i + 8 <= end && eight_equal(c + i, value))
        i += 8;
    while (i < end && c[i] == value)
        ++i;
    return i;
}

// The least length l >= least with c[l, end) all equal to value, the same
// way downwards.
std::size_t run_start_down(const std::int32_t* c, std::size_t least, std::size_t end, std::int32_t value)
{
    std::size_t l = end;
    while (l >= least + 8 && eight_equal(c + l - 8, value))
        l -= 8;
    while (l > least && c[l - 1] == value)
        --l;
    return l;
}

}  // namespace

void residue_minus_power(Cells& w, std::size_t s)
{
    // The borrow turns the zeros from 10^s's cell up into nines and takes one
    // off the first other cell; past the top it wraps round (10^N = 1).
    const std::size_t n = w.size();
    std::int32_t* const c = w.data();
    const std::size_t from = s % n, stop = run_end_up(c, from, n, 0);
    std::fill(c + from, c + stop, 9);
    if (stop < n) {
        --c[stop];
        return;
    }
    wrap_carry(w, -1);
}

bool signed_residue(Cells& w)
{
    // |s| < 10^(N-1): the residue is below 10^(N-1) (top cell 0) or above
    // M - 10^(N-1) (top cell 9, s = residue - M, whose cells are the nines'
    // complements); cells equal to the top one are then |s|'s zeros on top.
    const std::size_t n = w.size();
    const std::int32_t top = w[n - 1];
    assert((top == 0 || top == 9) && "the value is within the residue's bound");
    const std::size_t length = run_start_down(w.data(), 1, n, top);
    w.resize(length);
    if (top != 0)
        for (std::size_t i = 0; i < length; ++i)
            w[i] = 9 - w[i];
    trim(w);
    return top != 0 && (w.size() > 1 || w[0] != 0);
}

}  // namespace bigint_detail::division
