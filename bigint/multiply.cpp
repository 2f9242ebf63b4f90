// Multiplication: the product's cells before one normalize.
//
// Four paths, by the lengths of the operands (tuning.h):
//  - short operands: the schoolbook on decimal cells, which leaves the column
//    sums of the cell products, each carry left to normalize;
//  - a multiplier of at most nine cells and a long other operand: one pass
//    over the long one in words of eight digits (words/);
//  - mid-size ones: the schoolbook on words of eight digits (words/);
//  - long ones: transforms of packed words (transform/packed.h).
// The packed paths settle their carries in wide words and leave the
// product's digits, which the closing normalize finds settled. Zero cells at
// the bottom of either operand contribute nothing and are left out.
//
// Operands of at most small_product_cells cells each (with machine_words on,
// tuning.h) take none of these: they are read once into machine words, 16
// digits each where the compiler has 128-bit products (eight on 32-bit
// builds), multiplied column by column, and the product's digits written once
// into the receiver's own storage, with no accumulator (words/small.h).
#include "bigint.h"
#include "config.h"
#include "digits/pack.h"
#include "digits/put.h"
#include "digits/tens.h"
#include "isa.h"
#include "products.h"
#include "transform/ntt.h"
#include "transform/packed.h"
#include "words/small.h"
#include "words/words.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace bigint_detail {

// Measured with bench/ (BM_Path*: every path at the same lengths, all-nines
// operands, microseconds): decimal against words schoolbook 8 x 8: 0.076
// against 0.083, 16 x 16: 0.256 against 0.101 (AVX-512). Words schoolbook
// against packed transform, products and squares (n x 0):
//  - AVX-512: 2000 x 2000 12.2 against 19.2, 3000 x 3000 21.7 against 20.5,
//    4000 x 4000 32.3 against 36.3, 6000 x 6000 58.4 against 37.9; 4000 x 0
//    25.1 against 29.6, 8000 x 0 73.4 against 57.1;
//  - AVX2: 3000 x 3000 24.0 against 29.1, 4000 x 4000 37.2 against 43.0,
//    6000 x 6000 73.1 against 58.0; 4000 x 0 32.5 against 30.1;
//  - portable, x86-64 (SSE2 transforms): 4000 x 4000 48.1 against 62.1,
//    6000 x 6000 81.4 against 75.2; 4000 x 0 41.1 against 51.4, 8000 x 0 113
//    against 94.4;
//  - portable, 32-bit x86 (SSE2 transforms against words in 32-bit
//    registers): 2000 x 2000 46.7 against 55.8, 3000 x 3000 82.8 against
//    68.9, 4000 x 4000 110 against 101; 2000 x 0 41.5 against 41.1, 4000 x 0
//    112 against 99.2: the transform from 3000 there.
// The shorter operand decides; unbalanced products meet somewhat lower (AVX-512
// 2000 x 20000: 83 against 68).
// Karatsuba in the words schoolbook (by the shorter operand's words; 1000,
// 4000 and 8000 digits, products): AVX-512 without it 3.40, 31.7, 120, from
// 128 words 3.38, 26.5, 82; AVX2 without 3.92, 36.0, 141, from 128 3.48, 27.2,
// 84; portable without 7.50, 102, 389, from 48 words 7.63, 57.4, 170. With
// the portable set's SSE2 kernels on x86-64 (AMD EPYC, Zen 3, fastest of 15
// runs, 2000 digits, then 3000): from 48 words 12.7, 31.9; from 96 9.85,
// 31.1; from 128 10.5, 30.4; from 192 13.3 (plain C++ kernels elsewhere: 48).
// Products through machine words against the paths below them (x = a * b,
// a and b of n digits, AVX2, AMD EPYC (Zen 3), ns, best of ten): n = 100 289
// against 461, 250 767 against 945, 320 1094 against 1233, 360 1342 against
// 1334, 400 1494 against 1432, 1000 3940 against 2410: the words schoolbook's
// vector kernels overtake the scalar 128-bit column sums from about 350 digits.
// The same kernels with the packing, carry and writing of words/small.h
// (vector_product_cells; best of 31 interleaved batches, AVX2, same machine,
// ns, 16-digit columns / vector / words schoolbook): 64 x 64 193 / 201 / 357,
// 100 x 100 176 / 168 / 246, 160 x 160 261 / 226 / 350, 300 x 300 598 / 443 /
// 627, 1000 x 1000 4993 / 3209 / 3476, 1000 x 16 1095 / 842 / 1100, 1000 x 1
// 730 / 494 / 923; against the words schoolbook's Karatsuba above 1024
// (vector_product_limit): 1200 x 1200 2789 against 2952, 1500 x 1500 4019
// against 4101, 2000 x 2000 6496 against 6097. The portable set's SSE2
// kernels (x86-64), the same machine, fastest of 15, 16-digit columns or the
// words schoolbook / vector: 128 x 128 250 / 268, 192 x 192 550 / 548, 320 x
// 320 1070 / 1178, 400 x 400 1941 / 1349, 1000 x 1000 6719 / 5632, 1500 x
// 1500 10935 / 11368: level up to 320 cells, so the same bounds.
std::size_t small_product_cells = 320;
std::size_t vector_product_cells = 96;
std::size_t vector_product_limit = 1536;
std::size_t words_threshold = 10;
std::size_t short_multiplier_threshold = 32;
#if defined(__i386__) || defined(_M_IX86)
std::size_t packed_transform_threshold[3] = {3000, 4000, 3000};
#else
std::size_t packed_transform_threshold[3] = {5000, 4000, 3000};
#endif
#if defined(BIGINT_X86_64_KERNELS)
std::size_t karatsuba_words[3] = {96, 128, 128};
#else
std::size_t karatsuba_words[3] = {48, 128, 128};
#endif
int transform_log_limit = ntt::kMaxLog;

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

ProductPath product_path(std::size_t n, std::size_t m)
{
    const std::size_t shorter = std::min(n, m);
    if (shorter >= packed_transform_threshold[static_cast<int>(chosen_isa())])
        return ProductPath::packed_transform;
    if (shorter >= words_threshold)
        return ProductPath::words_schoolbook;
    if (std::max(n, m) >= short_multiplier_threshold && shorter <= words::kShortCells)
        return ProductPath::short_multiplier;
    return ProductPath::decimal_schoolbook;
}

void product_cells(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                   std::int32_t* acc, std::int32_t* spare, std::size_t spare_room)
{
    switch (product_path(n, m)) {
    case ProductPath::packed_transform:
        packed_transform_product(a, n, b, m, acc, transform_log_limit, spare, spare_room);
        break;
    case ProductPath::words_schoolbook:
        words::schoolbook_product(a, n, b, m, acc);
        break;
    case ProductPath::short_multiplier:
        if (n < m)
            words::short_product(b, m, a, n, acc);
        else
            words::short_product(a, n, b, m, acc);
        break;
    case ProductPath::decimal_schoolbook:
        assert(std::min(n, m) <= 23860929 && "column sums and carries fit a 32-bit cell");
        schoolbook_column_sums(a, n, b, m, acc);
        break;
    }
}

}  // namespace bigint_detail

namespace {

// Products through machine words (words/small.h) while machine_words is
// on and both operands have at most small_product_cells cells.
bool small_product_into(bigint_detail::Cells& out, const bigint_detail::Cells& a,
                        const bigint_detail::Cells& b)
{
    return bigint_detail::machine_words
           && bigint_detail::words::small_product_into(out, a, b, bigint_detail::small_product_cells);
}

std::size_t low_zero_cells(const bigint_detail::Cells& d)
{
    std::size_t z = 0;
    while (z < d.size() && d[z] == 0)
        ++z;
    return z;
}

}  // namespace

// The accumulator is the receiver's own cells: a value product a * b takes one
// block, and operator*= swaps the accumulator's cells in. The receiver's old
// cells, released after, lend the product their room once read.
BigInt& BigInt::operator*=(const BigInt& other)
{
    if (small_product_into(digits, digits, other.digits)) {
        negative = negative != other.negative;
        return *this;
    }
    BigInt accumulator;
    accumulator.set_product(*this, other, &digits);
    digits.swap(accumulator.digits);
    negative = accumulator.negative;
    return *this;
}

// Out of line: operator* calls it past the short products, with no frame
// for it on their way.
__attribute__((noinline)) void BigInt::set_product(const BigInt& a, const BigInt& b,
                                                  bigint_detail::Cells* spent)
{
    assert((spent == nullptr || spent == &a.digits) && "only a's cells are given up");
    assert(a.digits.size() > 0 && b.digits.size() > 0 && "operands need a value");
    assert(this != &a && this != &b && "the product is an object of its own");
    if (small_product_into(digits, a.digits, b.digits)) {
        negative = a.negative != b.negative;
        return;
    }
    // The rest out of line, so that its saved registers and frame stay out
    // of the way of the products above.
    [this, &a, &b, spent]() __attribute__((noinline)) {
        const std::size_t n = a.digits.size();
        const std::size_t m = b.digits.size();
        // One cell more than the longest product: the top cell only ever takes
        // carries, and normalize drops it. The paths write their own cells; the
        // ones below and above them are zeroed here.
        digits.resize(n + m + 1);
        negative = a.negative != b.negative;
        std::int32_t* const cells = digits.data();

        const std::size_t za = low_zero_cells(a.digits);
        const std::size_t zb = low_zero_cells(b.digits);
        // Whether the cells hold digits already: then normalize has only the
        // zero cells on top to drop, and the pass that would confirm every cell
        // in 0..9 (a tenth of a 10^3-digit product) is left out.
        bool settled = true;
        if (za == n || zb == m) {  // a factor is zero, and so is every column
            std::fill(cells, cells + n + m + 1, 0);
        } else {
            const std::int32_t* x = a.digits.data() + za;
            const std::int32_t* y = b.digits.data() + zb;
            const std::size_t nx = n - za, ny = m - zb;
            std::int32_t* acc = cells + za + zb;
            std::fill(cells, acc, 0);
            std::fill(acc + nx + ny - 1, cells + n + m + 1, 0);
            std::int32_t* const spare = spent != nullptr ? spent->data() + za : nullptr;
            bigint_detail::product_cells(x, nx, y, ny, acc, spare,
                                         spent != nullptr ? spent->capacity() - za : 0);
            settled = bigint_detail::product_path(nx, ny)
                      != bigint_detail::ProductPath::decimal_schoolbook;
        }
        assert((!settled || std::all_of(cells, cells + n + m + 1,
                                        [](std::int32_t c) { return c >= 0 && c <= 9; }))
               && "the packed paths leave digits");
        settle(settled ? 0 : n + m + 1);
    }();
}

// The short products straight from here, past set_product's frame (about 20
// instructions of 290 a 10-digit product).
BigInt operator*(const BigInt& a, const BigInt& b)
{
    BigInt product;
    if (small_product_into(product.digits, a.digits, b.digits))
        product.negative = a.negative != b.negative;
    else
        product.set_product(a, b);
    product.with_plain_zero();
    return product;  // named: returned in place
}
