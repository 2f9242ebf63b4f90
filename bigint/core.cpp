// Value core: assignment, normalization, equality and magnitude order.
#include "bigint.h"
#include "cells/kernels.h"
#include "digits/put.h"
#include "digits/tens.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cassert>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <cstring>

BigInt& BigInt::operator=(const BigInt& other)
{
    if (&other != this) {
        digits = other.digits;
        negative = other.negative;
    }
    return *this;
}

bool BigInt::assign(std::int32_t v)
{
    digits.clear();
    negative = v < 0;
    // Widen first: the magnitude of INT32_MIN has no 32-bit form.
    std::int64_t m = v < 0 ? -static_cast<std::int64_t>(v) : v;
    if (m == 0) {
        digits.push_back(0);
        return true;
    }
    while (m > 0) {
        digits.push_back(static_cast<std::int32_t>(m % 10));
        m /= 10;
    }
    return true;
}

namespace {

using bigint_detail::put_eight_digits;

// floor(t / b) for b > 0, and t - b floor(t / b) in 0..b-1.
template <typename Int, typename Unsigned>
inline Int floor_divide(Int t, Unsigned b, Int& rest)
{
    Int q;
    if (t >= 0)
        q = static_cast<Int>(static_cast<Unsigned>(t) / b);
    else
        q = -static_cast<Int>((static_cast<Unsigned>(-t) + (b - 1)) / b);
    rest = t - q * static_cast<Int>(b);
    return q;
}

// One cell: t = cell + carry, the cell keeps t mod 10 and floor(t / 10) is
// the next carry (a borrow when negative).
inline std::int64_t settle_one(std::int32_t* d, std::int64_t carry)
{
    const std::int64_t t = *d + carry;
    if (t >= INT32_MIN && t <= INT32_MAX) {  // 32-bit division: cheap on 32-bit targets too
        std::int32_t rest;
        const std::int32_t next =
            floor_divide<std::int32_t, std::uint32_t>(static_cast<std::int32_t>(t), 10u, rest);
        *d = rest;
        return next;
    }
    std::int64_t rest;
    const std::int64_t next = floor_divide<std::int64_t, std::uint64_t>(t, 10u, rest);
    *d = static_cast<std::int32_t>(rest);
    return next;
}

// Eight cells in one step of base 10^8: the weighted sum is formed apart from
// the carry, eight independent products rather than a chain, so that only
// one addition and one division lie on the carry's path. |t| stays below
// 1.2 * 10^8 * 2^31 plus the carry, inside 64 bits, so the division is a
// multiplication by a reciprocal (digits/tens.h), with no 64-bit division
// helper on 32-bit targets.
inline std::int64_t settle_eight(std::int32_t* d, std::int64_t carry)
{
    using Base = bigint_detail::Decimal<8>;
    std::int64_t t = carry;
    std::int64_t scale = 1;
    for (std::size_t k = 0; k < 8; ++k, scale *= 10)
        t += scale * d[k];
    // floor(t / 10^8), also for t < 0.
    const std::int64_t next =
        t >= 0 ? static_cast<std::int64_t>(Base::divide(static_cast<std::uint64_t>(t)))
               : -static_cast<std::int64_t>(
                   Base::divide(static_cast<std::uint64_t>(-t) + (Base::base - 1)));
    put_eight_digits(d, static_cast<std::uint32_t>(t - next * Base::base));
    return next;
}

// The length of the run of cells in 0..9 that starts at d, at most n: the
// scan over settled cells, sixteen at a time where SSE2 is there (with the
// sign bit flipped, a signed comparison with 9 is the unsigned one).
inline std::size_t settled_run(const std::int32_t* d, std::size_t n)
{
    std::size_t j = 0;
#if defined(__SSE2__)
    const __m128i flip = _mm_set1_epi32(INT32_MIN), nine = _mm_set1_epi32(INT32_MIN + 9);
    auto above = [&](std::size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
        return _mm_cmpgt_epi32(_mm_xor_si128(x, flip), nine);
    };
    for (; j + 16 <= n; j += 16) {
        const __m128i bad = _mm_or_si128(_mm_or_si128(above(j), above(j + 4)),
                                         _mm_or_si128(above(j + 8), above(j + 12)));
        if (_mm_movemask_epi8(bad) != 0)
            break;
    }
#endif
    while (j < n && static_cast<std::uint32_t>(d[j]) <= 9)
        ++j;
    return j;
}

// The cells d[0, n) with an incoming carry, as four independent chains: the
// four quarters (of a length divisible by 8) are settled side by side with
// carries of their own, starting from 0 but for the first, so that the
// four divisions of a round overlap. Then, in order, each quarter's carry
// out is passed into the next quarter: its cells are already in 0..9, so the
// passing stops where the carry dies out, usually within a few cells. A
// carry that runs through a whole quarter joins that quarter's own. The cells
// past the quarters follow with the combined carry, which is returned.
inline std::int64_t settle_four_ways(std::int32_t* d, std::size_t n, std::int64_t carry)
{
    const std::size_t quarter = n / 32 * 8;
    std::int32_t* q1 = d + quarter;
    std::int32_t* q2 = q1 + quarter;
    std::int32_t* q3 = q2 + quarter;
    std::int64_t c0 = carry, c1 = 0, c2 = 0, c3 = 0;
    for (std::size_t k = 0; k < quarter; k += 8) {
        c0 = settle_eight(d + k, c0);
        c1 = settle_eight(q1 + k, c1);
        c2 = settle_eight(q2 + k, c2);
        c3 = settle_eight(q3 + k, c3);
    }
    std::int64_t c = c0;
    for (std::int32_t* q : {q1, q2, q3}) {
        for (std::size_t i = 0; c != 0 && i < quarter; ++i)
            c = settle_one(q + i, c);
        c += q == q1 ? c1 : q == q2 ? c2 : c3;
    }
    std::size_t j = 4 * quarter;
    for (; j + 8 <= n; j += 8)
        c = settle_eight(d + j, c);
    for (; j < n; ++j)
        c = settle_one(d + j, c);
    return c;
}

// Long stretches where every step finds work (a product's column sums, a
// borrow through a run of zeros) go four ways once this many steps came in a
// row, a window of kFourWaysCells at a time, so that a stretch that ends
// early costs at most one window of settled cells.
constexpr int kBusySteps = 16;
constexpr std::size_t kFourWaysCells = 16384;

}  // namespace

// One pass from the least significant cell up with the carry in a register:
// t = cell + carry, the cell keeps t mod 10 and floor(t / 10) moves up (a
// borrow when negative). Every step keeps the number the cells stand for, and
// the decimal form of a non-negative number is unique, so this ends in the
// same cells as settling all borrows, then all carries, then growing and
// trimming the top, one pass each; for the same reason the cells may be
// settled in pieces, each piece's carry handed on afterwards.
//
// Speed: where the carry is 0, a run of cells already in 0..9 is skipped by a
// plain scan, so an addition or subtraction that touches few cells settles
// only those. Eight cells are settled per step in base 10^8 (t stays below
// 11,111,111 * 2^31 plus a carry, inside 64 bits), which makes the carry
// chain, the loop's critical path, an eighth as long, and a long busy stretch
// is settled as four chains at once (settle_four_ways).
// Bounds: a cell of a product's column sums never exceeds 81 L plus a carry
// below 9 L (L <= 23,860,929, the shorter operand's length); the carry itself
// is kept in 64 bits, so any cells of 32 bits are settled exactly.
void BigInt::normalize() { settle(digits.size()); }

// Cells from `touched` up are known to be in 0..9, so the pass ends where the
// carry has died out past them.
void BigInt::settle(std::size_t touched)
{
    assert(!digits.empty() && "normalize needs at least one cell");
    std::int32_t* d = digits.data();
    const std::size_t n = digits.size();
    std::size_t j = 0;
    std::int64_t carry = 0;
    int busy = 0;  // steps of eight in a row without a skipped cell
    while (j < n) {
        if (carry == 0) {
            if (j >= touched)
                break;
            const std::size_t from = j;
            j += settled_run(d + j, touched - j);
            if (j == touched)
                break;
            if (j == n)
                break;
            if (j != from)
                busy = 0;
        }
        if (j + 8 <= n) {
            if (++busy > kBusySteps && n - j >= kFourWaysCells) {
                carry = settle_four_ways(d + j, kFourWaysCells, carry);
                j += kFourWaysCells;
                continue;
            }
            carry = settle_eight(d + j, carry);
            j += 8;
            continue;
        }
        carry = settle_one(d + j, carry);
        ++j;
    }
    assert(carry >= 0 && "normalize needs a number that is not negative");
    while (carry > 0) {
        digits.push_back(static_cast<std::int32_t>(carry % 10));
        carry /= 10;
    }
    while (digits.size() > 1 && digits.back() == 0)
        digits.pop_back();
}

// Equal cells are equal bytes.
bool BigInt::same_cells(const BigInt& other) const
{
    return &other == this
           || std::memcmp(digits.data(), other.digits.data(),
                          digits.size() * sizeof(std::int32_t))
                  == 0;
}

namespace {

// Cell count less the run of zero cells on top; 0 for zero.
std::size_t effective_length(const bigint_detail::Cells& d)
{
    std::size_t n = d.size();
    while (n > 0 && d[n - 1] == 0)
        --n;
    return n;
}

// Below this many cells the scan for the highest difference is a plain loop
// from the top: the kernel's dispatch costs more than it saves.
constexpr std::size_t kKernelScanCells = 32;

}  // namespace

// Operands of different lengths are ordered by their lengths alone; equal
// lengths by the highest cell that differs, most often the top one.
int BigInt::compare_cells(const BigInt& other) const
{
    const std::size_t n = effective_length(digits);
    const std::size_t m = effective_length(other.digits);
    if (n != m)
        return n > m ? 1 : -1;
    const std::int32_t* a = digits.data();
    const std::int32_t* b = other.digits.data();
    std::size_t i = n;
    if (n < kKernelScanCells) {
        while (i > 0 && a[i - 1] == b[i - 1])
            --i;
    } else if (a[n - 1] == b[n - 1]) {
        i = bigint_detail::cell_kernels().highest_difference(a, b, n - 1);
    }
    if (i == 0)
        return 0;
    return a[i - 1] > b[i - 1] ? 1 : -1;
}

bool BigInt::greater_magnitude(const BigInt& other, bool when_equal) const
{
    const int c = compare_magnitude(other);
    return c == 0 ? when_equal : c > 0;
}

bool BigInt::is_even() const
{
    assert(!digits.empty() && "is_even needs at least one cell");
    return digits[0] % 2 == 0;
}
