// Multiplication: the column sums of the cell products, then one normalize.
//
// Short operands use the schoolbook loop; long ones compute the very same
// column sums as a cyclic convolution by number-theoretic transforms (the
// column sums are below the prime, so the residues are the sums themselves;
// see ntt.h). Zero cells at the bottom of either operand contribute nothing
// and are left out of both methods.
#include "bigint.h"
#include "column_sums.h"
#include "transform/ntt.h"
#include "transform/packed.h"
#include "transform/plan.h"
#include "words/words.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace bigint_detail {

// Measured with bench/ (BM_Columns*: both methods at the same lengths): on
// balanced operands the methods meet near 48 cells (48 x 48: 0.40 us
// schoolbook, 0.42 us transform; 64 x 64: 0.66 against 0.40), on unbalanced
// ones much earlier (24 x 4000: 14.6 us against 10.4; 16 x 4000: 9.5 against
// 12.3). Hence two conditions: a shorter operand of at least 24 cells, and a
// product of the lengths of at least 56 * 56.
std::size_t transform_threshold = 24;
std::size_t transform_area = 56 * 56;
int transform_log_limit = ntt::kMaxLog;
std::size_t packed_transform_threshold = 2000;
std::size_t words_threshold = 32;
bool packed_products = true;
// floor((2^31 - 1) / 90): column sums of at most 81 L plus carries below 9 L.
std::size_t column_term_limit = 23860929;

void schoolbook_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                            std::size_t m, std::int32_t* acc)
{
    // The longer operand runs inside, so the vectorized loop is long.
    if (n < m) {
        std::swap(a, b);
        std::swap(n, m);
    }
    std::fill(acc, acc + n + m - 1, 0);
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

namespace {

// The transform buffers come from the cell shelf, so that a loop of products
// finds them in memory already, and are not zeroed: every transform writes
// its buffer whole.
using Buffer = std::vector<std::uint32_t, CellAllocator<std::uint32_t>>;

}  // namespace

void transform_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                           std::size_t m, std::int32_t* acc)
{
    assert(n > 0 && m > 0);
    const bool square = a == b && n == m;
    if (n < m) {
        std::swap(a, b);
        std::swap(n, m);
    }
    const ntt::Plan plan = ntt::choose_plan(n, m, square, transform_log_limit);
    const std::size_t size = std::size_t{1} << plan.log;
    const ntt::Roots w = ntt::twiddles(ntt::kPrimeA, plan.log);
    const ntt::Kernels& k = ntt::kernels(ntt::kPrimeA);
    // Digit d enters as d T (see ntt.h); entries 10..15 are never looked up.
    std::uint32_t digits[16] = {};
    const std::uint64_t t = ntt::entry_factor(ntt::kPrimeA, plan.log);
    for (std::uint32_t d = 0; d < 10; ++d)
        digits[d] = static_cast<std::uint32_t>(d * t % ntt::kPrimeA);

    Buffer a_points(size);
    std::uint32_t* const fa = a_points.data();

    if (square && plan.a_block >= n) {
        k.convolve_cells(fa, plan.log, w, a, n, digits, nullptr);
        k.finish(fa, size, acc, 2 * n - 1, false);
        return;
    }
    // One block each way writes every column once; more add up overlapping
    // block products.
    const bool one_block = plan.a_block >= n && plan.b_block >= m;
    if (!one_block)
        std::fill(acc, acc + n + m - 1, 0);
    Buffer b_points(size);
    std::uint32_t* const fb = b_points.data();
    for (std::size_t ob = 0; ob < m; ob += plan.b_block) {
        const std::size_t mb = std::min(plan.b_block, m - ob);
        k.forward_cells(fb, plan.log, w, b + ob, mb, digits);
        for (std::size_t oa = 0; oa < n; oa += plan.a_block) {
            const std::size_t na = std::min(plan.a_block, n - oa);
            k.convolve_cells(fa, plan.log, w, a + oa, na, digits, fb);
            k.finish(fa, size, acc + oa + ob, na + mb - 1, !one_block);
        }
    }
}

void column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                 std::int32_t* acc)
{
    // The area in 64 bits: a 32-bit size_t would wrap for long operands.
    if (std::min(n, m) < transform_threshold
        || static_cast<std::uint64_t>(n) * m < transform_area)
        schoolbook_column_sums(a, n, b, m, acc);
    else
        transform_column_sums(a, n, b, m, acc);
}

}  // namespace bigint_detail

namespace {

std::size_t low_zero_cells(const bigint_detail::Cells& d)
{
    std::size_t z = 0;
    while (z < d.size() && d[z] == 0)
        ++z;
    return z;
}

}  // namespace

void BigInt::operator*=(const BigInt& other)
{
    const std::size_t n = digits.size();
    const std::size_t m = other.digits.size();
    assert(n > 0 && m > 0 && "operands need a value");
    // One cell more than the longest product: the top cell only ever takes
    // carries, and normalize drops it. The column sums write their own
    // cells; the ones below and above them are zeroed here.
    BigInt accumulator;
    accumulator.digits.resize(n + m + 1);
    accumulator.negative = negative != other.negative;
    std::int32_t* const cells = accumulator.digits.data();

    const std::size_t za = low_zero_cells(digits);
    const std::size_t zb = low_zero_cells(other.digits);
    if (za == n || zb == m) {  // a factor is zero, and so is every column
        std::fill(cells, cells + n + m + 1, 0);
    } else {
        const std::int32_t* a = digits.data() + za;
        const std::int32_t* b = other.digits.data() + zb;
        std::size_t na = n - za, nb = m - zb;
        std::int32_t* acc = cells + za + zb;
        std::fill(cells, acc, 0);
        std::fill(acc + na + nb - 1, cells + n + m + 1, 0);
        if (bigint_detail::packed_products
            && std::min(na, nb) >= bigint_detail::packed_transform_threshold) {
            bigint_detail::packed_transform_product(a, na, b, nb, acc,
                                                    bigint_detail::transform_log_limit);
        } else if (bigint_detail::packed_products
                   && std::min(na, nb) >= bigint_detail::words_threshold) {
            bigint_detail::words::schoolbook_product(a, na, b, nb, acc);
        } else if (std::min(na, nb) <= bigint_detail::column_term_limit) {
            bigint_detail::column_sums(a, na, b, nb, acc);
        } else {
            // Column sums this long would pass the 32-bit cell: add up the
            // normalized products of the longer operand with pieces of the
            // shorter one instead. Each adds digits 0..9 to a cell.
            if (na < nb) {
                std::swap(a, b);
                std::swap(na, nb);
            }
            std::fill(acc, acc + na + nb - 1, 0);
            const std::size_t piece = bigint_detail::column_term_limit;
            BigInt partial;
            for (std::size_t ob = 0; ob < nb; ob += piece) {
                const std::size_t mb = std::min(piece, nb - ob);
                partial.digits.assign(na + mb + 1, 0);
                bigint_detail::column_sums(a, na, b + ob, mb, partial.digits.data());
                partial.normalize();
                assert(partial.digits.size() <= na + mb && "a product has at most na + mb digits");
                for (std::size_t i = 0; i < partial.digits.size(); ++i)
                    acc[ob + i] += partial.digits[i];
            }
        }
    }
    accumulator.normalize();
    digits.swap(accumulator.digits);
    negative = accumulator.negative;
}
