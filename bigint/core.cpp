// Value core: assignment, normalization, equality and magnitude order.
#include "bigint.h"

#include <cassert>
#include <cstddef>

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

// Five passes, each keeping the number the cells stand for. Division truncates
// toward zero, so a negative cell c takes q = c / 10 <= 0 and borrows 1 - q
// from above, which leaves it in 1..10 (a negative multiple of ten ends as 10,
// settled by the carry pass). The borrow pass therefore leaves cells 0..n-2
// non-negative, and the carry pass leaves them in 0..9.
void BigInt::normalize()
{
    assert(!digits.empty() && "normalize needs at least one cell");
    std::int32_t* d = digits.data();
    const std::size_t n = digits.size();

    for (std::size_t j = 0; j + 1 < n; ++j) {  // borrow pass
        if (d[j] < 0) {
            const std::int32_t q = d[j] / 10;
            d[j + 1] += q - 1;
            d[j] += 10 * (1 - q);
        }
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {  // carry pass
        const std::int32_t q = d[j] / 10;
        if (q > 0) {
            d[j + 1] += q;
            d[j] %= 10;
        }
    }
    assert(digits.back() >= 0 && "normalize needs a number that is not negative");
    while (digits.back() >= 10) {  // growth pass
        const std::int32_t top = digits.back();
        digits.back() = top % 10;
        digits.push_back(top / 10);
    }
    while (!digits.empty() && digits.back() == 0)  // trim pass
        digits.pop_back();
    if (digits.empty())
        digits.push_back(0);
}

bool BigInt::operator==(const BigInt& other) const
{
    if (negative != other.negative || digits.size() != other.digits.size())
        return false;
    return &other == this || digits == other.digits;
}

namespace {

// Cell count less the run of zero cells on top; 0 for zero.
std::size_t effective_length(const std::vector<std::int32_t>& d)
{
    std::size_t n = d.size();
    while (n > 0 && d[n - 1] == 0)
        --n;
    return n;
}

}  // namespace

bool BigInt::greater_magnitude(const BigInt& other, bool when_equal) const
{
    const std::size_t n = effective_length(digits);
    const std::size_t m = effective_length(other.digits);
    if (n != m)
        return n > m;
    for (std::size_t i = n; i-- > 0;) {
        if (digits[i] != other.digits[i])
            return digits[i] > other.digits[i];
    }
    return when_equal;
}

bool BigInt::is_even() const
{
    assert(!digits.empty() && "is_even needs at least one cell");
    return digits[0] % 2 == 0;
}

bool BigInt::is_zero_magnitude() const
{
    return digits.size() == 1 && digits[0] == 0;
}
