// Multiplication: the column sums of the cell products, then one normalize.
#include "bigint.h"
#include "column_sums.h"

#include <cassert>
#include <cstddef>

namespace bigint_detail {

// acc[i + j] += a[j] * b[i], nothing carried. A column holds at most
// min(n, m) terms of at most 81, and its sum must fit a 32-bit cell.
// The inner loop is a contiguous multiply-add that compilers vectorize; the
// longer operand runs inside so that the vectors are long.
void schoolbook_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                            std::size_t m, std::int32_t* acc)
{
    if (n < m) {
        const std::int32_t* t = a;
        a = b;
        b = t;
        const std::size_t s = n;
        n = m;
        m = s;
    }
    for (std::size_t i = 0; i < m; ++i) {
        const std::int32_t bi = b[i];
        if (bi == 0)
            continue;
        std::int32_t* __restrict out = acc + i;
        const std::int32_t* __restrict in = a;
        for (std::size_t j = 0; j < n; ++j)
            out[j] += bi * in[j];
    }
}

}  // namespace bigint_detail

void BigInt::operator*=(const BigInt& other)
{
    const std::size_t n = digits.size();
    const std::size_t m = other.digits.size();
    assert(n > 0 && m > 0 && "operands need a value");
    // One cell more than the longest product: the top cell only ever takes
    // carries, and normalize drops it.
    BigInt accumulator;
    accumulator.digits.assign(n + m + 1, 0);
    bigint_detail::schoolbook_column_sums(digits.data(), n, other.digits.data(), m,
                                          accumulator.digits.data());
    accumulator.negative = negative != other.negative;
    accumulator.normalize();
    digits.swap(accumulator.digits);
    negative = accumulator.negative;
}
