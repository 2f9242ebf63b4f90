// Division by a long divisor through its reciprocal: Newton's iteration for
// X ~ 10^(2n) / b, then Barrett's estimate of each quotient (Menezes, van
// Oorschot and Vanstone, Handbook of Applied Cryptography, 14.42), on the
// decimal product paths, where scaling by a power of ten is a cell shift.
//
// Reciprocal. For b of n cells let y = 10^(2n) / b, below 10^(n+1). With k =
// ceil(n / 2) + 2 and bh the top k cells of b, the reciprocal xh of bh (the
// same problem at about half the length) gives X0 = xh 10^(n-k) = y (1 - e)
// with |e| < 1.5 10^(1-k). One step of Newton's iteration,
//     X1 = X0 + X0 (10^(2n) - b X0) / 10^(2n) = xh 10^(n-k) + xh d / 10^(2k),
//     d = 10^(n+k) - b xh,
// gives y (1 - e^2) <= y, within 10^(n+1) 2.25 10^(2-2k) < 0.23 of y since
// 2k >= n + 4. Forming xh d / 10^(2k) from d without its k - 2 low cells, and
// truncated, moves the result by less than 1.1 (xh < 10^(k+1)); taking 2 off
// then leaves floor(y) - 5 <= X <= floor(y). Below the length where Newton's
// path starts, X = floor(y) exactly, by the schoolbook. b xh's top cells are
// known (10^(n+k) less a small d), so it is formed modulo 10^N - 1 for an N
// just above n, by one cyclic transform (division/cells.h).
//
// Quotient. For a < 10^(2n), q = floor(floor(a / 10^(n-1)) X / 10^(n+1)) is
// at most the true quotient and at most 2 + 5 below it (5 for X's own
// shortfall); the remainder a - q b, below 10 b in size, comes from q b
// modulo 10^N - 1 for an N just above n, and is settled by adding or
// subtracting b while it is not in [0, b). The cost is one product of about
// n by n cells and one of half its length besides the reciprocal's, which is
// about two more.
//
// Blocks. A dividend longer than 2n cells is taken from the top: a first
// block of n + 1 to 2n cells, then blocks of n cells, each joined below the
// remainder of the one before (r 10^n + c < b 10^n), all against the same X.
#include "division/division.h"

#include "isa.h"
#include "tuning.h"
#include "division/cells.h"
#include "cells/kernels.h"

#include <algorithm>
#include <cassert>

namespace bigint_detail::division {

std::atomic<std::size_t> newton_corrections{0};

namespace {

// The length below which the reciprocal is found by the schoolbook: the
// threshold of the Newton path, and at least 24 cells so that every half
// length k = ceil(n / 2) + 2 is below n and holds the schoolbook's 10 cells.
std::size_t exact_reciprocal_below()
{
    return std::max<std::size_t>(
        24, newton_division_threshold[static_cast<int>(chosen_isa())]);
}

// c becomes xh 10^t + c (add) or xh 10^t - c (not above it), in place: c's
// cells, a product's, have room for the n + 2 that it takes here.
void shift_and_join(Cells& c, const Cells& xh, std::size_t t, bool add)
{
    // By the cell kernels over xh's span; below it the subtraction is the
    // nines' complement plus one, a borrow unless those cells are all 0.
    const std::size_t m = xh.size();
    if (c.size() < t + m + 1)
        c.resize(t + m + 1, 0);
    const CellKernels& kernels = cell_kernels();
    std::int32_t* const to = c.data();
    const auto plus_one = [to](std::size_t from, std::size_t end) {  // true when it runs out of the top
        for (std::size_t i = from; i < end; ++i) {
            if (to[i] != 9) {
                ++to[i];
                return false;
            }
            to[i] = 0;
        }
        return true;
    };
    if (add) {
        const bool up = kernels.add(to + t, to + t, xh.data(), m, 0) != 0 && plus_one(t + m, c.size());
        assert(!up && "the sum fits");
        (void)up;
    } else {
        for (std::size_t i = 0; i < t; ++i)
            to[i] = 9 - to[i];
        const std::uint32_t borrow = plus_one(0, t) ? 0 : 1;
        [[maybe_unused]] const std::uint32_t out = kernels.subtract(to + t, xh.data(), to + t, m, borrow);
        assert(out == 0 && std::all_of(to + t + m, to + c.size(), [](std::int32_t v) { return v == 0; })
               && "the difference is not negative");
    }
    trim(c);
}

// floor(10^(2n) / b) - 5 <= X <= floor(10^(2n) / b), b the n cells from b
// (a divisor's top cells, read in place).
Cells reciprocal(const std::int32_t* b, std::size_t n)
{
    if (n < exact_reciprocal_below()) {
        Cells x, r, divisor;
        divisor.assign(b, b + n);
        schoolbook_divide(power_of_ten(2 * n), divisor, x, r);
        return x;
    }
    const std::size_t k = (n + 1) / 2 + 2;
    const Cells xh = reciprocal(b + (n - k), k);
    // d = 10^(n+k) - b xh, with |d| = 10^(n+k) |e| < 1.5 10^(n+1), from the
    // residue of b xh modulo 10^N - 1 for N >= n + 3: b xh's top cells are
    // known, so only its low N are formed.
    Cells d = wrapped_product(b, n, xh.data(), xh.size(), n + 4);
    residue_minus_power(d, n + k);
    const bool below = signed_residue(d);  // b xh < 10^(n+k); |d| whichever way
    Cells x;
    if (d.size() > k - 2) {
        x = product(xh.data(), xh.size(), d.data() + (k - 2), d.size() - (k - 2));
        drop_low(x, k + 2);
    } else {
        x.assign(1, 0);
    }
    Cells().swap(d);
    shift_and_join(x, xh, n - k, below);
    decrement(x);
    decrement(x);
    return x;
}

// Barrett's estimate of the quotient of a < b 10^n by b of n cells, from X;
// X's cells released after the product when `last`, for the estimate's.
Cells estimate(const Cells& a, std::size_t n, Cells& x, bool last)
{
    Cells q;
    if (a.size() < n) {  // a block below 10^(n-1), after a zero remainder
        q.assign(1, 0);
        return q;
    }
    Cells p = product(a.data() + (n - 1), a.size() - (n - 1), x.data(), x.size());
    if (last)
        Cells().swap(x);
    // The top cells copied out, so that the whole product's cells go back
    // before the remainder's are taken.
    return cells_from(p, n + 1);
}

// q and r for a < b 10^n, b of n cells, X its reciprocal.
void barrett_block(const Cells& a, const Cells& b, Cells& x, Cells& q, Cells& r)
{
    q = estimate(a, b.size(), x, false);
    settle_quotient(a, b, q, r);
}

}  // namespace

void settle_quotient(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    // |a - q b| < 10 b < 10^(n+1), b of n cells, for the estimates here: the
    // residue of a - q b modulo 10^N - 1, N >= n + 2, gives it, so only
    // q b's residue is formed.
    Cells w = wrapped_product(q, b, b.size() + 3);
    residue_minus(w, a);
    const bool negative = signed_residue(w);
    r.swap(w);  // after a is read: r may be a
    if (negative) {  // q b - a = r > 0
        while (compare(r, b) > 0) {
            subtract_from(r, b);
            decrement(q);
            newton_corrections.fetch_add(1, std::memory_order_relaxed);
        }
        Cells rest = b;  // 0 < r <= b
        subtract_from(rest, r);
        r.swap(rest);
        decrement(q);
        newton_corrections.fetch_add(1, std::memory_order_relaxed);
    }
    while (compare(r, b) >= 0) {
        subtract_from(r, b);
        increment(q);
        newton_corrections.fetch_add(1, std::memory_order_relaxed);
    }
}

void newton_divide(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    assert(b.size() >= kMinDivisorCells && compare(a, b) >= 0);
    const std::size_t n = b.size(), total = a.size();
    Cells x = reciprocal(b.data(), n);
    if (total <= 2 * n) {
        q = estimate(a, n, x, true);
        settle_quotient(a, b, q, r);
        return;
    }
    // Several blocks share X: one more product makes it floor(10^(2n) / b)
    // exactly, which leaves each block's estimate at most 2 below.
    Cells rest;
    settle_quotient(power_of_ten(2 * n), b, x, rest);
    const std::size_t blocks = (total - n - 1) / n;  // below a top block of n + 1 to 2n cells
    Cells block_q;
    barrett_block(cells_from(a, blocks * n), b, x, block_q, r);
    q.assign(blocks * n + block_q.size(), 0);
    std::copy(block_q.begin(), block_q.end(), q.begin() + static_cast<std::ptrdiff_t>(blocks * n));
    for (std::size_t i = blocks; i-- > 0;) {
        const Cells block = joined(r, n, cells_range(a, i * n, n));
        barrett_block(block, b, x, block_q, r);
        assert(block_q.size() <= n);
        std::copy(block_q.begin(), block_q.end(), q.begin() + static_cast<std::ptrdiff_t>(i * n));
    }
    trim(q);
}

}  // namespace bigint_detail::division
