// The value core: assign, normalize (against a cell-by-cell reference, on
// short and long sequences), equality and the two zeros, comparison of
// magnitudes, copies and parity.
#include "bigint_probe.h"
#include "random_operands.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using Cells = std::vector<std::int32_t>;

TEST(Assign, GivesNormalFormLeastSignificantFirst)
{
    const struct {
        std::int32_t v;
        bool negative;
        Cells cells;
    } cases[] = {
        {0, false, {0}},
        {-7, true, {7}},
        {120, false, {0, 2, 1}},
        {2147483647, false, {7, 4, 6, 3, 8, 4, 7, 4, 1, 2}},
        {INT32_MIN, true, {8, 4, 6, 3, 8, 4, 7, 4, 1, 2}},
    };
    for (const auto& c : cases) {
        BigInt x;
        EXPECT_TRUE(x.assign(c.v));
        EXPECT_EQ(x.is_negative(), c.negative) << c.v;
        EXPECT_EQ(cells(x), c.cells) << c.v;
    }
}

TEST(Normalize, SettlesCarriesBorrowsAndTrims)
{
    const struct {
        Cells in;
        Cells out;
    } cases[] = {
        {{12, 3}, {2, 4}},   {{-1, 1}, {9}},          {{-10, 3}, {0, 2}},
        {{25}, {5, 2}},      {{123}, {3, 2, 1}},      {{0, 15}, {0, 5, 1}},
        {{5, 0, 0}, {5}},    {{0, 0, 0}, {0}},        {{-1, 15}, {9, 4, 1}},
        {{-25, 0, 1}, {5, 7}},  // a borrow that passes through a 0 cell
        {{81, 162, 81, 0, 0}, {1, 0, 8, 9}},
    };
    for (const auto& c : cases) {
        BigInt x;
        BigIntProbe::set(x, true, c.in);
        x.normalize();
        EXPECT_EQ(cells(x), c.out);
        EXPECT_TRUE(x.is_negative()) << "normalize must leave the flag alone";
    }
}

TEST(Equality, TellsTheTwoZerosAndNonNormalCellsApart)
{
    BigInt zero, negative_zero;
    zero.assign(0);
    ASSERT_TRUE(negative_zero.parse("-0", false));
    EXPECT_FALSE(zero == negative_zero);
    EXPECT_TRUE(zero.greater_magnitude(negative_zero, true));
    EXPECT_FALSE(zero.greater_magnitude(negative_zero, false));
    EXPECT_FALSE(negative_zero.greater_magnitude(zero, false));

    BigInt five, padded;
    five.assign(5);
    BigIntProbe::set(padded, false, {5, 0});
    EXPECT_FALSE(five == padded);
    EXPECT_TRUE(five.greater_magnitude(padded, true));
    EXPECT_FALSE(padded.greater_magnitude(five, false));

    BigInt a, b;
    a.assign(1234);
    b.assign(1235);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
}

TEST(GreaterMagnitude, IgnoresSignsAndComparesFromTheTop)
{
    const struct {
        int a, b;
        bool when_false, when_true;
    } cases[] = {
        {-5, 3, true, true},  {3, 5, false, false}, {7, 7, false, true},
        {10, 9, true, true},  {-7, 7, false, true}, {90, 19, true, true},
        {19, 90, false, false},
    };
    for (const auto& c : cases) {
        BigInt a, b;
        a.assign(c.a);
        b.assign(c.b);
        EXPECT_EQ(a.greater_magnitude(b, false), c.when_false) << c.a << " vs " << c.b;
        EXPECT_EQ(a.greater_magnitude(b, true), c.when_true) << c.a << " vs " << c.b;
    }
}

TEST(Copy, CopiesCellsAndFlagAndSurvivesSelfAssignment)
{
    BigInt a, b;
    a.assign(-904);
    b = a;
    EXPECT_TRUE(b == a);
    b.assign(3);
    EXPECT_EQ(decimal(a), "-904");  // the copy owns its cells

    BigInt& alias = a;
    a = alias;
    EXPECT_EQ(decimal(a), "-904");
}

TEST(IsEven, ReadsTheLowestCell)
{
    for (int v : {10, 0, -4, 1000000})
        EXPECT_TRUE([&] { BigInt x; x.assign(v); return x.is_even(); }()) << v;
    for (int v : {7, -3, 1, 2147483647})
        EXPECT_FALSE([&] { BigInt x; x.assign(v); return x.is_even(); }()) << v;
}

namespace {

// Normal form the slow way: one cell at a time with a 64-bit carry.
Cells reference_normal_form(Cells c)
{
    std::int64_t carry = 0;
    for (auto& cell : c) {
        std::int64_t t = cell + carry;
        carry = t / 10;
        cell = static_cast<std::int32_t>(t % 10);
        if (cell < 0) {
            cell += 10;
            --carry;
        }
    }
    while (carry > 0) {
        c.push_back(static_cast<std::int32_t>(carry % 10));
        carry /= 10;
    }
    while (c.size() > 1 && c.back() == 0)
        c.pop_back();
    return c;
}

}  // namespace

TEST(Normalize, MatchesTheCellByCellPassOnLargeCells)
{
    // Column sums as products leave them (up to 90 L), runs of cells already
    // in range, borrows, and lengths around the eight-cell steps.
    TestEngine engine;
    for (int k = 0; k < 3000; ++k) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 40)(engine);
        const int kind = k % 4;
        Cells c(n);
        for (auto& cell : c) {
            switch (kind) {
            case 0: cell = std::uniform_int_distribution<std::int32_t>(0, 2000000000)(engine); break;
            case 1: cell = std::uniform_int_distribution<std::int32_t>(0, 18)(engine); break;
            case 2: cell = std::uniform_int_distribution<std::int32_t>(-9, 9)(engine); break;
            default: cell = 99999999 * std::uniform_int_distribution<std::int32_t>(0, 1)(engine);
            }
        }
        c.push_back(kind == 2 ? 1 : 0);  // keeps the borrows' number non-negative
        BigInt x;
        BigIntProbe::set(x, false, c);
        x.normalize();
        EXPECT_EQ(cells(x), reference_normal_form(c)) << "case " << k;
    }
}

// Found by the table above: after a step of eight cells the carry can be
// about a ninth of the cells' size, and cell + carry passed 32 bits.
TEST(Regression, NormalizeCarryBeyondThirtyTwoBits)
{
    Cells c(9, 2000000000);
    c.push_back(0);
    BigInt x;
    BigIntProbe::set(x, false, c);
    x.normalize();
    EXPECT_EQ(cells(x), reference_normal_form(c));
}

// Long busy stretches are settled in pieces whose carries are handed on
// afterwards. Sizes well past that switch, with carries and borrows that die
// out at once, and ones that run through every later piece (a busy head, then
// all 9s or all 0s up to the top).
TEST(Normalize, MatchesTheCellByCellPassOnLongSequences)
{
    TestEngine engine(1);
    for (int k = 0; k < 40; ++k) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(4200, 20000)(engine);
        const int kind = k % 4;
        auto draw = [&](std::int32_t lo, std::int32_t hi) {
            return std::uniform_int_distribution<std::int32_t>(lo, hi)(engine);
        };
        Cells c(n);
        for (std::size_t i = 0; i < n; ++i) {
            switch (kind) {
            case 0: c[i] = draw(0, 3000000); break;                        // column sums
            case 1: c[i] = i < 300 ? draw(0, 2000000000) : 9; break;        // carry runs up
            case 2: c[i] = i < 300 ? draw(-2000000000, 2000000000) : 0; break;  // borrow runs up
            default: c[i] = draw(-9, 18);
            }
        }
        c.push_back(kind == 0 || kind == 1 ? 0 : 1);  // keeps the number non-negative
        BigInt x;
        BigIntProbe::set(x, false, c);
        x.normalize();
        EXPECT_EQ(cells(x), reference_normal_form(c)) << "case " << k;
    }
}

// The flag is part of the hash: a hash of the magnitude alone puts x and -x
// in one bucket of every unordered container, a set of ±k its worst case.
TEST(Hash, TellsAValueFromItsNegation)
{
    const std::hash<BigInt> hash;
    for (const char* text : {"1", "7", "10", "123456789", "99999999999999999999", "100000000000000000000000000000"}) {
        const BigInt x = from_decimal(text);
        const BigInt y = from_decimal(std::string("-") + text);
        EXPECT_NE(hash(x), hash(y)) << text;
    }
}
