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
// path starts, X = floor(y) exactly, by the schoolbook.
//
// Quotient. For a < 10^(2n), q = floor(floor(a / 10^(n-1)) X / 10^(n+1)) is
// at most the true quotient and at most 2 + 5 below it (5 for X's own
// shortfall); the remainder a - q b is settled by subtracting b while it is
// not below b. The cost is two products of about n by n cells besides the
// reciprocal's, which is about two more.
//
// Blocks. A dividend longer than 2n cells is taken from the top: a first
// block of n + 1 to 2n cells, then blocks of n cells, each joined below the
// remainder of the one before (r 10^n + c < b 10^n), all against the same X.
#include "division/division.h"

#include "isa.h"
#include "tuning.h"
#include "division/cells.h"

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

// floor(10^(2n) / b) - 5 <= X <= floor(10^(2n) / b), b of n cells.
Cells reciprocal(const Cells& b)
{
    const std::size_t n = b.size();
    if (n < exact_reciprocal_below()) {
        Cells x, r;
        schoolbook_divide(power_of_ten(2 * n), b, x, r);
        return x;
    }
    const std::size_t k = (n + 1) / 2 + 2;
    const Cells xh = reciprocal(cells_from(b, n - k));
    const Cells p = product(b, xh);
    Cells d = power_of_ten(n + k);
    const bool below = compare(p, d) <= 0;  // d = 10^(n+k) - p >= 0
    if (below) {
        subtract_from(d, p);
    } else {
        Cells e = p;
        subtract_from(e, d);
        d.swap(e);
    }
    Cells c;
    if (d.size() > k - 2) {
        c = product(xh.data(), xh.size(), d.data() + (k - 2), d.size() - (k - 2));
        drop_low(c, k + 2);
    } else {
        c.assign(1, 0);
    }
    Cells x;
    Cells zero;
    zero.assign(1, 0);
    x = joined(xh, n - k, zero);
    if (below)
        add_into(x, c);
    else
        subtract_from(x, c);
    decrement(x);
    decrement(x);
    return x;
}

// q and r for a < b 10^n, b of n cells, X its reciprocal.
void barrett_block(const Cells& a, const Cells& b, const Cells& x, Cells& q, Cells& r)
{
    const std::size_t n = b.size();
    if (a.size() < n) {  // a block below 10^(n-1), after a zero remainder
        q.assign(1, 0);
    } else {
        q = product(a.data() + (n - 1), a.size() - (n - 1), x.data(), x.size());
        drop_low(q, n + 1);
    }
    settle_quotient(a, b, q, r);
}

}  // namespace

void settle_quotient(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    // |a - q b| < 10 b < 10^(k-1) for the estimates here, so the low k cells
    // of a - q b, taken modulo 10^k, hold it: a top cell of 0 means a >= q b,
    // of 9 that q is too large.
    const std::size_t k = b.size() + 2;
    r = low_difference(a, product(q, b), k);
    while (r.size() == k && r[k - 1] != 0) {
        add_into(r, b);
        r.resize(k);  // modulo 10^k
        decrement(q);
        newton_corrections.fetch_add(1, std::memory_order_relaxed);
    }
    trim(r);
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
    Cells x = reciprocal(b);
    if (total <= 2 * n) {
        barrett_block(a, b, x, q, r);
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
