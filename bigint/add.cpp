// Signed addition and subtraction over two magnitude operations.
//
// The magnitude layer adds or subtracts the cells and settles the carries in
// the same pass (cells/kernels.h), several cells a step; with fused_carries
// off it combines the cells position by position and leaves every carry (a
// cell of at most 18) and borrow (a cell of at least -9) to one normalize,
// the method the fused pass is checked against. Both give the same cells.
// The signed layer picks a magnitude operation by the sign case and the
// order of the magnitudes, then settles the flag.
//
// Operands of at most 19 cells (below 10^19 < 2^64) take a shorter way in
// the in-place operations: each is read once into a machine word, the sum or
// difference is formed there, and its digits are written back once
// (storage/word_cells.h). A sum that would pass 2^64 takes the cells' way.
#include "bigint.h"
#include "cells/kernels.h"
#include "storage/word_cells.h"
#include "tuning.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace bigint_detail {
bool fused_carries = true;
bool machine_words = true;
}  // namespace bigint_detail

namespace {

using bigint_detail::kWordCells;
using bigint_detail::set_word;

// Both magnitudes as machine words, where the machine-word paths are on and
// both fit.
bool words_of(const bigint_detail::Cells& a, const bigint_detail::Cells& b, std::uint64_t& va,
              std::uint64_t& vb)
{
    return bigint_detail::machine_words && bigint_detail::word_of(a, kWordCells, va)
           && bigint_detail::word_of(b, kWordCells, vb);
}

}  // namespace

void BigInt::add_magnitude(const BigInt& other)
{
    std::uint64_t a, b;
    if (words_of(digits, other.digits, a, b) && a + b >= a) {
        set_word(digits, a + b);
        return;
    }
    const std::size_t n = digits.size();
    const std::size_t m = other.digits.size();
    if (m > n)  // other may be *this only when m == n, so its cells stay put
        digits.insert(digits.end(), other.digits.begin() + static_cast<std::ptrdiff_t>(n),
                      other.digits.end());
    const std::size_t common = n < m ? n : m;
    std::int32_t* d = digits.data();
    const std::int32_t* o = other.digits.data();
    if (!bigint_detail::fused_carries) {
        for (std::size_t i = 0; i < common; ++i)
            d[i] += o[i];
        settle(common);
        return;
    }
    std::uint32_t carry = bigint_detail::cell_kernels().add(d, d, o, common, 0);
    // Above the common cells the carry runs through the nines.
    const std::size_t size = digits.size();
    std::size_t i = common;
    for (; carry != 0 && i < size && d[i] == 9; ++i)
        d[i] = 0;
    if (carry != 0) {
        if (i < size)
            ++d[i];
        else
            digits.push_back(1);
    }
}

bool BigInt::subtract_magnitude(const BigInt& other)
{
    std::uint64_t a, b;
    if (words_of(digits, other.digits, a, b)) {
        if (a == b && negative == other.negative) {  // *this == other
            assign(0);
            return true;
        }
        if (a <= b)
            return false;
        set_word(digits, a - b);
        return true;
    }
    if (*this == other) {
        assign(0);
        return true;
    }
    if (!greater_magnitude(other, false))
        return false;
    subtract_smaller(other);
    return true;
}

void BigInt::subtract_smaller(const BigInt& other)
{
    // |receiver| > |other| and both are normal, so other has no more cells.
    std::int32_t* d = digits.data();
    const std::int32_t* o = other.digits.data();
    const std::size_t m = other.digits.size();
    if (!bigint_detail::fused_carries) {
        for (std::size_t i = 0; i < m; ++i)
            d[i] -= o[i];
        settle(m);
        return;
    }
    std::uint32_t borrow = bigint_detail::cell_kernels().subtract(d, d, o, m, 0);
    // The receiver is the greater, so the borrow dies out below its top.
    std::size_t i = m;
    for (; borrow != 0 && d[i] == 0; ++i)
        d[i] = 9;
    if (borrow != 0)
        --d[i];
    std::size_t top = digits.size();
    while (top > 1 && d[top - 1] == 0)
        --top;
    digits.resize(top);
}

// The receiver becomes |other| - |receiver| (|other| strictly the greater),
// with the flag given.
//
// In the receiver's own storage, with no copy of other: over other's m cells,
// o - r = o + (10^m - 1 - r) + 1 - 10^m, so the nines' complement of the
// receiver's cells (each 9 - d, nines above them) plus other plus a carry in
// of 1 gives the difference, with a carry out (the 10^m) that is dropped.
// With fused_carries off, the reference: a copy of other less the receiver.
void BigInt::take_reversed_difference(const BigInt& other, bool flag)
{
    if (!bigint_detail::fused_carries) {
        BigInt difference;
        difference = other;
        difference.subtract_magnitude(*this);
        digits.swap(difference.digits);
        negative = flag;
        return;
    }
    const std::size_t n = digits.size(), m = other.digits.size();  // n <= m: other is greater
    digits.resize(m);
    std::int32_t* d = digits.data();
    for (std::size_t i = 0; i < n; ++i)
        d[i] = 9 - d[i];
    std::fill(d + n, d + m, 9);
    [[maybe_unused]] const std::uint32_t carry =
        bigint_detail::cell_kernels().add(d, d, other.digits.data(), m, 1);
    assert(carry == 1 && "other is the greater, so the sum passes 10^m");
    std::size_t top = m;
    while (top > 1 && d[top - 1] == 0)
        --top;
    digits.resize(top);
    negative = flag;
}

BigInt& BigInt::operator+=(const BigInt& other)
{
    std::uint64_t a, b;
    if (words_of(digits, other.digits, a, b)) {  // the cases below, on words
        if (negative != other.negative) {
            if (a > b)
                set_word(digits, a - b);
            else if (a == b)
                assign(0);
            else {
                set_word(digits, b - a);
                negative = other.negative;
            }
            return *this;
        }
        if (a + b >= a) {
            set_word(digits, a + b);
            return *this;
        }
    }
    if (negative == other.negative)
        add_magnitude(other);  // -3 + -4 = -7
    else if (greater_magnitude(other, false))
        subtract_magnitude(other);  // 7 + -3 = 4, -7 + 3 = -4
    else if (!other.greater_magnitude(*this, false))
        assign(0);  // 5 + -5 = 0, flag clear
    else
        take_reversed_difference(other, other.negative);  // 3 + -7 = -4
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& other)
{
    std::uint64_t a, b;
    if (words_of(digits, other.digits, a, b)) {  // the cases below, on words
        if (negative == other.negative) {
            if (a == b)
                assign(0);  // other is the receiver, or equal to it
            else if (a > b)
                set_word(digits, a - b);
            else {
                set_word(digits, b - a);
                negative = !negative;
            }
            return *this;
        }
        if (a + b >= a) {
            set_word(digits, a + b);
            return *this;
        }
    }
    if (&other == this || *this == other)
        assign(0);  // -3 - -3 = 0, flag clear
    else if (negative != other.negative)
        add_magnitude(other);  // 5 - -3 = 8, -5 - 3 = -8
    else if (greater_magnitude(other, false))
        subtract_magnitude(other);  // 7 - 3 = 4
    else
        take_reversed_difference(other, !negative);  // 3 - 7 = -4, 0 - 5 = -5
    return *this;
}

// The cases of operator+= with b's flag taken as b_negative (a - b is a + -b):
// the sum or difference of the greater and the lesser magnitude written
// straight into storage sized for it, by the three-operand kernels, and the
// greater's cells above the lesser's copied past the carry or borrow. One
// block, one write of each cell, and the cells and flag that the in-place
// operation gives. The receiver is neither operand. With fused_carries off,
// the reference: a copy of the greater, then the in-place operation.
//
// A greater of fewer than kShortSumCells cells takes the short kernels,
// which write the whole result, carry or borrow past the lesser included, in
// one pass of masked steps (one or two with AVX2).
//
// Operands of machine words take the cells' way here too: into storage of its
// own the kernels write a sum of 5 to 19 digits in 20 to 39 ns where the
// words' way (read, add, write back) took 26 to 43 (x = a + b and x = a - b,
// AVX2 and portable kernels, interleaved in one process, AMD EPYC Zen 3).
void BigInt::set_sum(const BigInt& a, const BigInt& b, bool b_negative)
{
    const bool add = a.negative == b_negative;
    const BigInt* greater = &a;
    const BigInt* lesser = &b;
    bool flag = a.negative;
    if (add) {
        if (b.digits.size() > a.digits.size())
            std::swap(greater, lesser);
    } else if (const int order = a.compare_magnitude(b); order <= 0) {  // one scan
        if (order == 0) {
            become_zero();  // 5 + -5 = 0, flag clear
            return;
        }
        std::swap(greater, lesser);  // 3 + -7 = -4
        flag = b_negative;
    }
    negative = flag;
    const std::size_t n = greater->digits.size(), m = lesser->digits.size();
    digits.clear();  // nothing of the receiver's to carry into new storage
    const bigint_detail::CellKernels& kernels = bigint_detail::cell_kernels();
    if (n < kernels.short_sum_cells && bigint_detail::fused_carries) {
        // Every sequence of cells has storage for kInlineCells at least, so
        // the short kernels may read and write past the lengths.
        static_assert(bigint_detail::Cells::kInlineCells >= bigint_detail::kShortSumCells);
        const std::int32_t* g = greater->digits.data();
        const std::int32_t* l = lesser->digits.data();
        digits.resize(add ? kernels.add_short(digits.data(), g, n, l, m)
                          : kernels.subtract_short(digits.data(), g, n, l, m));
        return;
    }
    digits.reserve(n + 1);
    if (!bigint_detail::fused_carries) {
        digits.assign(greater->digits.begin(), greater->digits.end());
        if (add)
            add_magnitude(*lesser);
        else
            subtract_smaller(*lesser);
        return;
    }
    digits.resize(n);
    std::int32_t* d = digits.data();
    const std::int32_t* g = greater->digits.data();
    const std::int32_t* l = lesser->digits.data();
    std::size_t i = m;
    if (add) {
        // The carry runs through the greater's nines above the common cells.
        std::uint32_t carry = kernels.add(d, g, l, m, 0);
        for (; carry != 0 && i < n && g[i] == 9; ++i)
            d[i] = 0;
        if (carry != 0 && i == n) {
            digits.push_back(1);  // within the reserve: d stays valid
            return;
        }
        if (carry != 0) {
            d[i] = g[i] + 1;
            ++i;
        }
        std::copy(g + i, g + n, d + i);
        return;
    }
    // |greater| > |lesser|, so the borrow dies out below the greater's top.
    std::uint32_t borrow = kernels.subtract(d, g, l, m, 0);
    for (; borrow != 0 && g[i] == 0; ++i)
        d[i] = 9;
    if (borrow != 0) {
        d[i] = g[i] - 1;
        ++i;
    }
    std::copy(g + i, g + n, d + i);
    std::size_t top = n;
    while (top > 1 && d[top - 1] == 0)
        --top;
    digits.resize(top);
}
