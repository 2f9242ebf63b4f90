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
#include "bigint.h"

#include <cassert>
#include <cstddef>
#include <vector>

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
    BigInt r;
    if (!divide(divisor, r))
        return false;
    *this = r;
    return true;
}
