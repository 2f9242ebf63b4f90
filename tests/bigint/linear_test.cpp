// The linear operations on every kernel set: addition and subtraction with
// the carries settled in the combining pass against cell-by-cell combining
// and normalize; comparisons against a cell-by-cell scan; modulo's block
// sums against divide's one-pass short division and the long division,
// including remainders that land exactly on the divisor.
#include "bigint_probe.h"
#include "cells/kernels.h"
#include "isa.h"
#include "kernel_sets.h"
#include "random_operands.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace detail = bigint_detail;
using detail::Isa;
using Cells = std::vector<std::int32_t>;

std::vector<Isa> available_sets()
{
    std::vector<Isa> sets;
    for (Isa isa : kKernelSets)
        if (detail::isa_available(isa))
            sets.push_back(isa);
    return sets;
}

// The signed result of a op b by the reference method: cells combined one by
// one, then one normalize.
struct Reference {
    Forced<bool> fused{detail::fused_carries, false};
};

// Lengths on both sides of the kernels' steps (32 and 64 cells) and of
// their tails.
const std::size_t kLengths[] = {1, 2, 15, 16, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200, 1000, 4099};

std::string nines(std::size_t n) { return std::string(n, '9'); }
std::string power_of_ten(std::size_t n) { return "1" + std::string(n, '0'); }

}  // namespace

TEST(FusedCarries, MatchNormalizeOnEveryKernelSet)
{
    RandomOperands rnd;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t n : kLengths) {
        pairs.push_back({nines(n), "1"});                 // carry through every cell
        pairs.push_back({power_of_ten(n), "1"});          // borrow through every cell
        pairs.push_back({nines(n), nines(n)});
        pairs.push_back({power_of_ten(n), nines(n)});
        for (int k = 0; k < 6; ++k) {
            const std::size_t m = k < 3 ? n : rnd.length(1, n + 70);
            pairs.push_back({rnd.signed_text(n), rnd.signed_text(m)});
        }
    }
    // Both zeros, and both sides of the machine-word paths (19 and 20 cells).
    for (const char* z : {"0", "-0"})
        for (const char* w : {"0", "-0", "7", "-7"})
            pairs.push_back({z, w});
    for (std::size_t n : {18, 19, 20, 21}) {
        pairs.push_back({nines(n), "-" + nines(n)});
        pairs.push_back({"-" + power_of_ten(n), "1"});
        pairs.push_back({rnd.signed_text(n), rnd.signed_text(40 - n)});
    }
    for (Isa isa : available_sets()) {
        ForcedIsa forced(isa);
        for (const auto& [at, bt] : pairs) {
            SCOPED_TRACE(std::string(isa_name(isa)) + ": " + at + " and " + bt);
            const BigInt a = from_decimal(at), b = from_decimal(bt);
            for (int op = 0; op < 4; ++op) {
                BigInt got, want;
                got = a;
                want = a;
                auto apply = [&](BigInt& x) {
                    switch (op) {
                    case 0: x += b; break;
                    case 1: x -= b; break;
                    case 2: x += x; break;
                    default: {
                        BigInt y;  // b - a: the reversed difference
                        y = b;
                        y -= x;
                        x = y;
                    }
                    }
                };
                apply(got);
                {
                    Reference reference;
                    apply(want);
                }
                EXPECT_EQ(cells(got), cells(want)) << "op " << op;
                EXPECT_EQ(got.is_negative(), want.is_negative()) << "op " << op;
            }
            // The value operators (three-operand kernels, the result written
            // once) against the in-place reference, operands aliased too.
            for (int op = 0; op < 5; ++op) {
                BigInt x, want;
                x = a;
                want = a;
                BigInt got;
                switch (op) {
                case 0: got = x + b; break;
                case 1: got = x - b; break;
                case 2: got = b - x; break;
                case 3: got = x + x; break;
                default: got = x - x;
                }
                {
                    Reference reference;
                    switch (op) {
                    case 0: want += b; break;
                    case 1: want -= b; break;
                    case 2: {
                        BigInt y;
                        y = b;
                        y -= want;
                        want = y;
                        break;
                    }
                    case 3: want += want; break;
                    default: want -= want;
                    }
                    if (want.is_zero())
                        want = 0;  // the value operators give a plain zero
                }
                EXPECT_EQ(cells(got), cells(want)) << "value op " << op;
                EXPECT_EQ(got.is_negative(), want.is_negative()) << "value op " << op;
            }
        }
    }
}

// A single cell differs, at every position around the kernels' steps, in
// either direction; equal operands give when_equal.
TEST(Comparisons, FindTheHighestDifferenceOnEveryKernelSet)
{
    for (Isa isa : available_sets()) {
        ForcedIsa forced(isa);
        for (std::size_t n : kLengths) {
            Cells base(n, 5);
            BigInt a, b;
            BigIntProbe::set(a, false, base);
            BigIntProbe::set(b, true, base);
            EXPECT_TRUE(a.greater_magnitude(b, true));
            EXPECT_FALSE(a.greater_magnitude(b, false));
            EXPECT_FALSE(a == b);  // the flags differ
            BigIntProbe::set(b, false, base);
            EXPECT_TRUE(a == b);
            for (std::size_t p = 0; p < n; ++p) {
                SCOPED_TRACE(std::string(isa_name(isa)) + ": length " + std::to_string(n)
                             + ", cell " + std::to_string(p));
                Cells low = base;
                low[p] = 4;
                // A difference above p that a scan from the bottom would see first.
                if (p > 0)
                    low[p - 1] = 9;
                BigIntProbe::set(b, false, low);
                EXPECT_TRUE(a.greater_magnitude(b, false));
                EXPECT_FALSE(b.greater_magnitude(a, true));
                EXPECT_FALSE(a == b);
            }
        }
    }
}

namespace {

// The remainder through divide, with the one-pass short division (itself
// checked against the long division in divide_test.cpp).
std::string divides_remainder(const BigInt& a, const BigInt& b)
{
    BigInt q, r;
    q = a;
    EXPECT_TRUE(q.divide(b, r));
    return decimal(r);
}

std::string modulo_of(const BigInt& a, const BigInt& b)
{
    BigInt m;
    m = a;
    EXPECT_TRUE(m.modulo(b));
    return decimal(m);
}

// a times b, by the library's product, for dividends with a known remainder.
std::string times(const std::string& a, const std::string& b)
{
    BigInt x = from_decimal(a), y = from_decimal(b);
    x *= y;
    return decimal(x);
}

}  // namespace

// Divisors from 1 to past the largest that the block sums take (d with
// 16 10^4 d < 2^64: 115292150460684 and below), with dividends on both
// sides of one and of several blocks (2048 cells for the smaller divisors,
// 64 for the largest), in both signs. With 128-bit products dividends below
// kLongestFoldDividend (10^4 cells) take the folds instead, the longer ones
// the blocks, of 64 words from 16384 cells.
TEST(ModuloBlocks, AgreeWithTheShortDivisionOnEveryKernelSet)
{
    RandomOperands rnd(1);
    const std::vector<std::string> divisors = {
        "1", "7", "9999", "10000", "999999999999", "1000000000000", "115292150460684",
        "115292150460685", "3602879701896396", "18446744073709551615"};
    std::vector<std::size_t> lengths = {448,  449,  2047, 2048,  2049,  4095,  4096,
                                        4097, 9999, 10000, 10241, 16383, 16384, 16385};
    for (int k = 0; k < 4; ++k)
        lengths.push_back(rnd.length(60, 9000));
    for (Isa isa : available_sets()) {
        ForcedIsa forced(isa);
        for (const std::string& dt : divisors) {
            for (std::size_t n : lengths) {
                const std::string at = n % 3 == 0 ? "-" + rnd.digits(n) : rnd.digits(n);
                SCOPED_TRACE(std::string(isa_name(isa)) + ": " + std::to_string(n)
                             + " digits mod " + dt);
                const BigInt a = from_decimal(at), b = from_decimal(dt);
                EXPECT_EQ(modulo_of(a, b), divides_remainder(a, b));
            }
        }
    }
}

// Remainders that land exactly on the divisor before their last correction.
// A multiple of d has every partial sum congruent to 0, so the last step of
// a block sum's reduction, and the step that joins the blocks, each meet d
// itself and must take it off. In the chains of K digits a step, a prefix of
// the dividend equal to d lands the chain on d; for d = floor((2^64 - 1) /
// 10^4) the next step, d 10^4 + 9999, would pass 2^64 if d stayed.
TEST(ModuloBlocks, PartialRemainderLandingOnTheDivisor)
{
    RandomOperands rnd(2);
    for (Isa isa : available_sets()) {
        ForcedIsa forced(isa);
        for (const char* d : {"999999999999", "7", "115292150460683"}) {
            for (std::size_t n : {500, 2048, 6000}) {
                SCOPED_TRACE(std::string(isa_name(isa)) + ": " + d + " times " + std::to_string(n)
                             + " digits");
                const std::string multiple = times(d, rnd.digits(n));
                const BigInt a = from_decimal(multiple), b = from_decimal(d);
                EXPECT_EQ(modulo_of(a, b), "0");
                const BigInt negative = from_decimal("-" + multiple);
                EXPECT_EQ(modulo_of(negative, b), "-0");
                const BigInt shifted = from_decimal(times(d, "1" + std::string(n, '0')));
                EXPECT_EQ(modulo_of(shifted, b), "0");
            }
        }
        // Chains: the top sixteen digits spell d, then a chunk of nines; the
        // length is a multiple of four, so d fills the top chain's first
        // four chunks.
        const std::string d = "1844674407370955";
        const std::string text = d + "9999" + rnd.digits(400);
        const BigInt a = from_decimal(text), b = from_decimal(d);
        EXPECT_EQ(modulo_of(a, b), divides_remainder(a, b)) << isa_name(isa);
    }
}

// Each kernel set's kernels against the portable ones on the same cells:
// random digits with runs of 0 and 9, lengths across every step and tail,
// a carry or borrow in, a += a, and weights up to 2^64 - 1 (sums wrap
// modulo 2^64).
// The short sums write the whole result of a greater of fewer than
// kShortSumCells cells: every pair of lengths, greaters of nines (a carry
// out of the top), powers of ten (a borrow through the zeros) and zeros, the cells
// past each length holding values that are not digits, which must play no
// part; every set against the portable one, which stays within the lengths.
TEST(CellKernels, ShortSumsMatchThePortableKernels)
{
    constexpr std::size_t kSpan = detail::kShortSumCells;
    RandomOperands rnd(4);
    // n cells of text (most significant first), then junk up to the span.
    auto cells = [](const std::string& text, std::int32_t junk) {
        Cells c(kSpan, junk);
        for (std::size_t i = 0; i < text.size(); ++i)
            c[i] = text[text.size() - 1 - i] - '0';
        return c;
    };
    const detail::CellKernels& portable = detail::portable_cell_kernels();
    for (Isa isa : available_sets()) {
        const detail::CellKernels& k = detail::cell_kernels(isa);
        for (std::size_t n = 1; n < kSpan; ++n)
            for (std::size_t m = 1; m <= n; ++m)
                for (int shape = 0; shape < 3; ++shape) {
                    SCOPED_TRACE(std::string(isa_name(isa)) + ": " + std::to_string(n) + " and "
                                 + std::to_string(m) + " cells, shape " + std::to_string(shape));
                    std::string gt = shape == 1   ? std::string(n, '9')
                                     : shape == 2 ? "1" + std::string(n - 1, '0')
                                                  : rnd.digits(n);
                    std::string lt = rnd.digits(m);
                    if (n == 1 && shape == 2)
                        gt = lt = "0";  // 0 + 0 has one cell
                    const bool ordered = n > m || lt < gt;  // equal lengths: text order
                    if (n == m && !ordered && shape == 0)
                        std::swap(gt, lt);
                    for (bool add : {true, false}) {
                        if (!add && gt == lt)
                            continue;
                        if (!add && n == m && !ordered && shape != 0)
                            continue;  // no lesser of n cells below a greater of nines or 10^(n-1)
                        const Cells g = cells(gt, 0x7F7F7F7F), l = cells(lt, -5);
                        Cells got(kSpan, 77), want(kSpan, -1);
                        const auto run = [&](const detail::CellKernels& set, Cells& out) {
                            return add ? set.add_short(out.data(), g.data(), n, l.data(), m)
                                       : set.subtract_short(out.data(), g.data(), n, l.data(), m);
                        };
                        const std::size_t length = run(portable, want);
                        ASSERT_EQ(run(k, got), length) << add;
                        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(length),
                                               want.begin()))
                            << add;
                        EXPECT_TRUE(length == 1 || want[length - 1] != 0) << add;
                    }
                }
    }
}

TEST(CellKernels, EverySetMatchesThePortableKernels)
{
    // Every length of a partial step (the AVX2 kernels' last step is masked),
    // then the lengths around the steps.
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 70; ++n)
        lengths.push_back(n);
    lengths.insert(lengths.end(), std::begin(kLengths), std::end(kLengths));
    RandomOperands rnd(3);
    const detail::CellKernels& portable = detail::portable_cell_kernels();
    auto digits = [&](std::size_t n) {
        Cells c(n);
        const std::string s = rnd.digits(n);
        for (std::size_t i = 0; i < n; ++i)
            c[i] = s[i] - '0';
        return c;
    };
    TestEngine engine(3);
    for (Isa isa : available_sets()) {
        const detail::CellKernels& k = detail::cell_kernels(isa);
        for (std::size_t n : lengths) {
            SCOPED_TRACE(std::string(isa_name(isa)) + ": " + std::to_string(n) + " cells");
            for (std::uint32_t in : {0u, 1u}) {
                const Cells a = digits(n), b = digits(n);
                // Layouts: out on a (a += b), out on a with b = a (a += a),
                // out apart from both, out on b.
                for (int layout = 0; layout < 4; ++layout)
                    for (bool add : {true, false}) {
                        auto run = [&](const detail::CellKernels& set, Cells (&c)[3]) {
                            std::int32_t* x = c[0].data();
                            std::int32_t* y = layout == 1 ? x : c[1].data();
                            std::int32_t* out = layout == 2 ? c[2].data() : layout == 3 ? y : x;
                            return add ? set.add(out, x, y, n, in) : set.subtract(out, x, y, n, in);
                        };
                        // Apart, the two outputs start unlike: every cell must be written.
                        const std::int32_t mark = layout == 2 ? 1 : 0;
                        Cells got[3] = {a, b, Cells(n, -mark)}, want[3] = {a, b, Cells(n, -2 * mark)};
                        EXPECT_EQ(run(k, got), run(portable, want)) << layout << add;
                        EXPECT_EQ(got[0], want[0]) << layout << add;
                        EXPECT_EQ(got[1], want[1]) << layout << add;
                        EXPECT_EQ(got[2], want[2]) << add;
                    }
            }
            const Cells a = digits(n);
            for (std::size_t p : {std::size_t{0}, n / 2, n - 1}) {
                Cells b = a;
                b[p] = (b[p] + 1) % 10;
                EXPECT_EQ(k.highest_difference(a.data(), b.data(), n), p + 1);
                EXPECT_EQ(k.highest_difference(a.data(), a.data(), n), 0u);
            }
            const std::size_t words = n / 4;
            std::vector<std::uint64_t> e(words);
            for (std::uint64_t& w : e)
                w = engine();
            if (words > 0)
                e[0] = ~std::uint64_t{0};
            EXPECT_EQ(k.weighted_words(a.data(), words, e.data()),
                      portable.weighted_words(a.data(), words, e.data()));
        }
    }
}
