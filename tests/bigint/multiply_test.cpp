// Products through the value type: a table of products with their flags,
// the negative zero product, squaring in place, and 100!.
#include "bigint_probe.h"

#include <gtest/gtest.h>

using Cells = std::vector<std::int32_t>;

TEST(Multiply, ProductTable)
{
    const struct {
        // The sign of a product is negative when exactly one factor is, even if the magnitude is
        // zero: 0 times -7 is expected as "-0", 0 times 7 as "0".
        const char *a, *b, *product;
    } cases[] = {
        {"99", "99", "9801"},
        {"999", "999", "998001"},
        {"9", "9", "81"},
        {"5", "0", "0"},
        {"0", "16", "0"},
        {"1", "1", "1"},
        {"-3", "-4", "12"},
        {"-3", "4", "-12"},
        {"3", "-4", "-12"},
        {"0", "-7", "-0"},
        {"-7", "0", "-0"},
        {"0", "7", "0"},
        {"255", "16", "4080"},
        {"120", "6", "720"},
        {"99999999999999999999", "99999999999999999999",
         "9999999999999999999800000000000000000001"},
        {"12345678901234567890", "3", "37037036703703703670"},
    };
    for (const auto& c : cases) {
        BigInt x = from_decimal(c.a), b = from_decimal(c.b);
        x *= b;
        EXPECT_EQ(decimal(x), c.product) << c.a << " * " << c.b;
        // The factors are parsed afresh because x now holds the product; swapping them makes the
        // other one the operand overwritten in place.
        BigInt y = from_decimal(c.b), a = from_decimal(c.a);
        y *= a;
        EXPECT_EQ(decimal(y), c.product) << c.b << " * " << c.a;
    }
}

TEST(Multiply, NegativeZeroProductIsUnequalToAssignedZero)
{
    BigInt x = from_int(0), b = from_int(-7), zero = from_int(0);
    x *= b;
    // A zero is one cell holding 0, with its sign kept apart in the flag, which equality compares
    // too.
    EXPECT_EQ(cells(x), Cells{0});
    EXPECT_TRUE(x.is_negative());
    EXPECT_FALSE(x == zero);
}

TEST(Multiply, SquaringInPlace)
{
    BigInt x = from_int(12);
    // The right operand is the object being overwritten, so its cells must not be lost before they
    // are used.
    x *= x;
    EXPECT_EQ(decimal(x), "144");
    BigInt y = from_int(-12);
    y *= y;
    EXPECT_EQ(decimal(y), "144");
    // 10^k - 1 squared is 10^2k - 2 * 10^k + 1: the largest column sums.
    BigInt z = from_decimal(std::string(300, '9'));
    z *= z;
    // For k = 2 the pattern is 99 * 99 = 9801; here k = 300 gives 600 digits.
    EXPECT_EQ(decimal(z), std::string(299, '9') + "8" + std::string(299, '0') + "1");
}

TEST(Multiply, HundredFactorial)
{
    BigInt f = from_int(1);
    // Each product feeds the next, so one wrong carry would spoil the final digits.
    for (int k = 2; k <= 100; ++k) {
        BigInt factor = from_int(k);
        f *= factor;
    }
    EXPECT_EQ(decimal(f),
              "93326215443944152681699238856266700490715968264381621468592963895217599993229915"
              "608941463976156518286253697920827223758251185210916864000000000000000000000000");
}
