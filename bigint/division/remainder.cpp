// Division with remainder: schoolbook long division on decimal cells.
//
// The quotient digits are found from the most significant down. Before each
// digit step the running remainder r satisfies d <= r < 10 d (the first
// bring-down loop establishes it, and r < d after a step makes 10 r + c < 10 d
// after the next bring-down), so the digit, the largest j with j d <= r, lies
// in 0..9 and is found by at most nine additions of d. Only the signed
// addition and subtraction are used, on non-negative values in normal form.
// The digits are gathered in the order found and reversed once at the end, so
// a quotient of q digits costs q cell moves, not q^2 / 2.
//
// Longer divisors take the packed paths of division/ (division.h), this long
// division staying as their reference.
//
// A divisor whose magnitude fits in 64 bits takes a short division instead:
// one pass over the dividend from the top with a 64-bit running remainder,
// several decimal digits at a time. It gives the same quotient, remainder and
// flags.
#include "bigint.h"
#include "cells/kernels.h"
#include "division/division.h"
#include "tuning.h"
#include "digits/tens.h"

#include <cassert>
#include <cstddef>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace bigint_detail {
bool short_division = true;  // the same results, one pass instead of ten per digit
}  // namespace bigint_detail

namespace {

using bigint_detail::Cells;
constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// The magnitude of normal-form cells as a 64-bit value, when it fits (and the
// short division is enabled).
bool fits_64(const Cells& d, std::uint64_t& v)
{
    if (!bigint_detail::short_division || d.size() > 20)
        return false;
    v = 0;
    for (std::size_t i = d.size(); i-- > 0;) {
        const auto c = static_cast<std::uint64_t>(d[i]);
        if (v > (kMax64 - c) / 10)
            return false;
        v = v * 10 + c;
    }
    return true;
}

Cells cells_of(std::uint64_t v)
{
    Cells d;
    do {
        d.push_back(static_cast<std::int32_t>(v % 10));
        v /= 10;
    } while (v != 0);
    return d;
}

// 10 r + c = q d + r' for r < d, q in 0..9, without a 128-bit type: 10 r + c
// is formed in two words from 32-bit halves (hi < 16), then d is taken off at
// most nine times. For divisors above 2^64 / 10 only.
std::uint64_t step_wide(std::uint64_t& r, std::uint64_t c, std::uint64_t d)
{
    const std::uint64_t pl = (r & 0xffffffffu) * 10 + c;
    const std::uint64_t ph = (r >> 32) * 10 + (pl >> 32);
    std::uint64_t lo = (ph << 32) | (pl & 0xffffffffu);
    std::uint64_t hi = ph >> 32;
    std::uint64_t q = 0;
    while (hi != 0 || lo >= d) {
        if (lo < d)
            --hi;
        lo -= d;
        ++q;
    }
    r = lo;
    return q;
}

// The largest k <= 19 with d 10^k <= 2^64 - 1, and step = 10^k: r 10^k + c
// then fits in 64 bits for r < d and c < 10^k.
std::size_t digits_per_step(std::uint64_t d, std::uint64_t& step)
{
    std::size_t k = 0;
    step = 1;
    while (k < 19 && d <= kMax64 / (step * 10)) {
        step *= 10;
        ++k;
    }
    return k;
}

// The remainder of the magnitude of `a` divided by d > 0; the quotient's cells
// in normal form go to *quotient unless it is null. k digits are taken per
// step, k the largest with d 10^k <= 2^64 - 1, so that r 10^k + c with r < d
// and c < 10^k fits in 64 bits.
std::uint64_t short_divide(const Cells& a, std::uint64_t d, Cells* quotient)
{
    std::uint64_t step;
    const std::size_t k = digits_per_step(d, step);
    if (quotient != nullptr)
        quotient->assign(a.size(), 0);
    std::uint64_t r = 0;
    std::size_t top = a.size();
    if (k == 0) {
        while (top-- > 0) {
            const std::uint64_t q = step_wide(r, static_cast<std::uint64_t>(a[top]), d);
            if (quotient != nullptr)
                (*quotient)[top] = static_cast<std::int32_t>(q);
        }
    } else {
        // The first chunk takes what is left over above the whole chunks.
        std::size_t chunk = a.size() % k;
        if (chunk == 0)
            chunk = k;
        std::uint64_t scale = 1;
        for (std::size_t i = 0; i < chunk; ++i)
            scale *= 10;
        while (top > 0) {
            const std::size_t low = top - chunk;
            std::uint64_t c = 0;
            for (std::size_t i = top; i-- > low;)
                c = c * 10 + static_cast<std::uint64_t>(a[i]);
            r = r * scale + c;
            std::uint64_t q = r / d;
            r %= d;
            if (quotient != nullptr) {
                for (std::size_t i = low; i < top; ++i, q /= 10)
                    (*quotient)[i] = static_cast<std::int32_t>(q % 10);
            }
            top = low;
            chunk = k;
            scale = step;
        }
    }
    if (quotient != nullptr) {
        while (quotient->size() > 1 && quotient->back() == 0)
            quotient->pop_back();
    }
    return r;
}

// The remainder alone, for modulo. Divisors below 2^64 / (16 10^4) take the
// block sums further down; for larger ones the dividend's k-digit chunks are
// taken in four independent chains, each over a quarter of the chunks, with Barrett's
// reduction in place of a division, and the four remainders are joined at the
// end: r = r_upper 10^(k len) + r_lower (mod d). The reduction's high product
// comes from 32-bit pieces where the compiler has no 128-bit type, so that no
// step calls a 64-bit division helper on 32-bit targets.

// x mod d for x < 2^64 with m = floor((2^64 - 1) / d): m >= (2^64 - d) / d
// makes the estimate floor(x m / 2^64) either the quotient or one below it.
struct Barrett {
    std::uint64_t d, m;
    explicit Barrett(std::uint64_t divisor) : d(divisor), m(kMax64 / divisor) {}
    std::uint64_t reduce(std::uint64_t x) const
    {
        const std::uint64_t q = bigint_detail::high_product(x, m);
        const std::uint64_t r = x - q * d;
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
    FixedFactor(std::uint64_t factor, std::uint64_t d) : p(factor), scaled(0)
    {
        // floor(p 2^64 / d) by binary long division; p < d < 2^63 keeps
        // 2 rest below 2^64.
        std::uint64_t rest = p;
        for (int bit = 63; bit >= 0; --bit) {
            rest <<= 1;
            if (rest >= d) {
                rest -= d;
                scaled |= std::uint64_t{1} << bit;
            }
        }
    }
    std::uint64_t times(std::uint64_t w, std::uint64_t d) const
    {
        return w * p - bigint_detail::high_product(w, scaled) * d;
    }
};

// The largest power of two L <= kMaxBlockWords with L 10^4 d < 2^64; 0 when
// even kMinBlockWords is too many.
std::size_t block_words(std::uint64_t d)
{
    const std::uint64_t most = kMax64 / 10000 / d;
    std::size_t l = kMaxBlockWords;
    while (l >= kMinBlockWords && l > most)
        l /= 2;
    return l >= kMinBlockWords ? l : 0;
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
    const FixedFactor four_words(b.reduce(e[3] * 10000), d);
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
    const FixedFactor shift(e[l], d);
    for (std::size_t k = whole; k-- > 0;) {
        const std::uint64_t v = b.reduce(block_sum(cells + k * cells_per_block, cells_per_block, e));
        std::uint64_t t = shift.times(r, d);  // in [0, 2 d)
        t = t >= d ? t - d : t;
        t += v;  // in [0, 2 d), below 2^64 since d < 2^63
        r = t >= d ? t - d : t;
    }
    return r;
}

template <std::size_t... K>
constexpr auto chain_table(std::index_sequence<K...>)
{
    return std::array<std::uint64_t (*)(const Cells&, std::uint64_t), sizeof...(K)>{
        &remainder_chains<K + 1>...};
}

std::uint64_t remainder_of(const Cells& a, std::uint64_t d)
{
    std::uint64_t step;
    const std::size_t k = digits_per_step(d, step);
    if (k == 0 || a.size() < 64 * k)
        return short_divide(a, d, nullptr);
    if (const std::size_t l = block_words(d); l != 0)
        return remainder_by_blocks(a, d, l);
    static constexpr auto chains = chain_table(std::make_index_sequence<19>{});
    return chains[k - 1](a, d);
}

}  // namespace

bool BigInt::divide(const BigInt& divisor, BigInt& remainder)
{
    assert(&remainder != this && &remainder != &divisor
           && "the remainder must be an object of its own");
    // A zero of either sign is refused: a negative zero would otherwise make
    // every digit 9.
    if (divisor.is_zero_magnitude())
        return false;
    if (divisor.greater_magnitude(*this, false)) {  // |a| < |b|: quotient 0
        remainder = *this;
        assign(0);
        return true;
    }

    std::uint64_t short_divisor;
    if (fits_64(divisor.digits, short_divisor)) {
        const bool quotient_negative = negative != divisor.negative;
        Cells q;
        remainder.digits = cells_of(short_divide(digits, short_divisor, &q));
        remainder.negative = negative;
        digits.swap(q);
        negative = quotient_negative;
        return true;
    }
    if (bigint_detail::fast_long_division
        && divisor.digits.size() >= bigint_detail::division::kMinDivisorCells) {
        // Into locals first: the divisor may be the receiver.
        const bool quotient_negative = negative != divisor.negative;
        Cells q, r;
        bigint_detail::division::divide_magnitudes(digits, divisor.digits, q, r);
        remainder.digits.swap(r);
        remainder.negative = negative;
        digits.swap(q);
        negative = quotient_negative;
        return true;
    }

    BigInt d;
    d = divisor;
    d.negative = false;
    BigInt r;
    r.digits.assign(1, digits.back());
    r.negative = false;
    std::size_t p = digits.size() - 1;  // position of the last cell brought down

    // r becomes 10 r + dividend cell p, kept in normal form.
    auto bring_down = [&] {
        --p;
        if (r.is_zero_magnitude())
            r.digits[0] = digits[p];
        else
            r.digits.insert(r.digits.begin(), digits[p]);
    };
    while (!r.greater_magnitude(d, true))  // ends with p >= 0 since |a| >= |b|
        bring_down();

    std::vector<std::int32_t> found;  // quotient digits, most significant first
    found.reserve(p + 1);
    BigInt trial;
    for (;;) {
        trial = d;
        int j = 1;
        while (r.greater_magnitude(trial, true)) {  // trial = j d <= r
            trial += d;
            if (++j > 9)
                break;
        }
        trial -= d;  // (j - 1) d, the largest multiple not above r
        r -= trial;
        found.push_back(j - 1);
        if (p == 0)
            break;
        bring_down();
    }

    const bool quotient_negative = negative != divisor.negative;
    remainder = r;
    remainder.negative = negative;
    digits.assign(found.rbegin(), found.rend());
    negative = quotient_negative;
    return true;
}

bool BigInt::modulo(const BigInt& divisor)
{
    std::uint64_t short_divisor;
    if (!divisor.is_zero_magnitude() && fits_64(divisor.digits, short_divisor)) {
        // The remainder alone, without forming the quotient's cells.
        digits = cells_of(remainder_of(digits, short_divisor));
        return true;  // the flag stays the dividend's
    }
    BigInt r;
    if (!divide(divisor, r))
        return false;
    *this = r;
    return true;
}
