// Mid-size products: pack, the rows kernel in groups of kRows rows, carry.
//
// Both operands become words of eight cells (base 10^8). The shorter one's
// words are the rows: each adds its products with the longer one's words into
// 64-bit column sums. After a group of kRows rows the columns are carried in
// base 10^8, so that a column never holds more than kRows products on top of
// one word, below 2^61; the last carry writes the cells.
#include "words.h"

#include "../bigint.h"
#include "../word_digits.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace bigint_detail::words {

RowsKernel avx2_rows();    // avx2.cpp; null where unavailable
RowsKernel avx512_rows();  // avx512.cpp; null where unavailable

namespace {

// The portable kernel, the reference of the vector ones.
void add_rows(const std::uint32_t* a, std::size_t n, const std::uint32_t* b, std::size_t m,
              std::uint64_t* acc)
{
    for (std::size_t i = 0; i < m; ++i) {
        const std::uint32_t bi = b[i];
        std::uint64_t* out = acc + i;
        for (std::size_t j = 0; j < n; ++j)
            out[j] += std::uint64_t{a[j]} * bi;
    }
}

// Columns [from, to) carried in base 10^8, words back below 10^8, the carry
// added to column `to`.
void carry_words(std::uint64_t* columns, std::size_t from, std::size_t to)
{
    std::uint64_t carry = 0;
    for (std::size_t j = from; j < to; ++j) {
        const std::uint64_t v = columns[j] + carry;
        carry = Decimal<8>::divide(v);
        columns[j] = v - carry * Decimal<8>::base;
    }
    columns[to] += carry;
}

}  // namespace

RowsKernel rows_kernel(Isa isa)
{
    assert(isa_available(isa) && "kernels this processor runs");
    switch (isa) {
    case Isa::avx512:
        return avx512_rows();
    case Isa::avx2:
        return avx2_rows();
    case Isa::scalar:
        break;
    }
    return add_rows;
}

void schoolbook_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                        std::size_t m, std::int32_t* acc)
{
    assert(n > 0 && m > 0);
    if (n < m) {
        std::swap(a, b);
        std::swap(n, m);
    }
    constexpr int K = 8;
    const std::size_t wa = (n + K - 1) / K, wb = (m + K - 1) / K;  // wa >= wb
    // The words of a with kPadWords zeros on either side, those of b, and
    // the column sums (one spare for the carry out of a group, and the
    // kernels' room), from the cell shelf.
    std::vector<std::uint64_t, CellAllocator<std::uint64_t>> columns(wa + wb + kPadWords, 0);
    std::vector<std::uint32_t, CellAllocator<std::uint32_t>> words(wa + wb + 2 * kPadWords, 0);
    std::uint32_t* const aw = words.data() + kPadWords;
    std::uint32_t* const bw = aw + wa + kPadWords;
    pack_words<K>(a, n, aw);
    pack_words<K>(b, m, bw);
    const RowsKernel rows = rows_kernel(chosen_isa());
    for (std::size_t i = 0; i < wb; i += kRows) {
        const std::size_t group = std::min(kRows, wb - i);
        rows(aw, wa, bw + i, group, columns.data() + i);
        if (i + group < wb)
            carry_words(columns.data(), i, wa + i + group - 1);
    }
    carry_columns<K>(columns.data(), wa + wb, acc, n + m);
}

void short_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                   std::int32_t* acc)
{
    assert(m > 0 && m <= kShortCells && "a multiplier below 10^9");
    std::uint64_t v = 0;
    for (std::size_t i = m; i-- > 0;)
        v = v * 10 + static_cast<std::uint64_t>(b[i]);
    // t = w v + carry < 10^8 10^9 + 10^9 < 2^61 for every step.
    using Base = Decimal<8>;
    std::uint64_t carry = 0;
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const std::uint64_t t = word_of<8, std::uint64_t>(a + j) * v + carry;
        carry = Base::divide(t);
        put_eight_digits(acc + j, static_cast<std::uint32_t>(t - carry * Base::base));
    }
    // The cells left over, then the carry's digits, n + m cells in all.
    std::uint64_t w = 0, scale = 1;
    for (std::size_t i = n; i-- > j;)
        w = w * 10 + static_cast<std::uint64_t>(a[i]);
    for (std::size_t i = j; i < n; ++i)
        scale *= 10;
    const std::uint64_t t = w * v + carry;
    std::uint64_t low = t % scale;
    carry = t / scale;
    for (; j < n; ++j, low /= 10)
        acc[j] = static_cast<std::int32_t>(low % 10);
    for (; j < n + m; ++j, carry /= 10)
        acc[j] = static_cast<std::int32_t>(carry % 10);
    assert(carry == 0 && "a product has at most n + m digits");
}

}  // namespace bigint_detail::words
