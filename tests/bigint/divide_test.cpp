#include "bigint_probe.h"

#include <gtest/gtest.h>

using Cells = std::vector<std::int32_t>;

// Quotient and remainder are printed, so a negative zero shows as "-0".
TEST(Divide, QuotientAndRemainderTable)
{
    const struct {
        const char *a, *b, *q, *r;
    } cases[] = {
        {"100", "7", "14", "2"},
        {"7", "100", "0", "7"},           // short case
        {"0", "5", "0", "0"},
        {"-17", "5", "-3", "-2"},
        {"17", "-5", "-3", "2"},
        {"-17", "-5", "3", "-2"},
        {"-3", "5", "0", "-3"},
        {"5", "5", "1", "0"},
        {"-5", "5", "-1", "-0"},
        {"-15", "5", "-3", "-0"},
        {"105", "5", "21", "0"},          // running remainder zero part-way
        {"1200", "1", "1200", "0"},
        {"1000", "1", "1000", "0"},
        {"220", "2", "110", "0"},
        {"16016", "16", "1001", "0"},
        {"99", "11", "9", "0"},           // nine additions, the digit limit
        {"98", "11", "8", "10"},
        {"1000000000000", "7", "142857142857", "1"},
        {"1000000000000", "999999999999", "1", "1"},
        {"100000000000000000000", "999999999999", "100000000", "100000000"},
        {"123456789012345678901234567890", "987654321", "124999998873437499901", "574845669"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        BigInt x = from_decimal(c.a), b = from_decimal(c.b), r;
        ASSERT_TRUE(x.divide(b, r));
        EXPECT_EQ(decimal(x), c.q);
        EXPECT_EQ(decimal(r), c.r);
        BigInt m = from_decimal(c.a);
        ASSERT_TRUE(m.modulo(b));
        EXPECT_EQ(decimal(m), c.r);
    }
}

TEST(Divide, TenToTheHundredBySeven)
{
    BigInt x = from_decimal("1" + std::string(100, '0')), seven = from_int(7), r;
    ASSERT_TRUE(x.divide(seven, r));
    const std::string q = decimal(x);
    EXPECT_EQ(q.size(), 100u);
    EXPECT_EQ(q.substr(0, 12), "142857142857");
    EXPECT_EQ(q.substr(92), "28571428");
    EXPECT_EQ(decimal(r), "4");
}

TEST(Divide, RefusesZeroOfEitherSignAndChangesNothing)
{
    for (const char* zero : {"0", "-0", "000"}) {
        BigInt x = from_int(5), divisor = from_decimal(zero);
        BigInt r = from_int(-9);
        EXPECT_FALSE(x.divide(divisor, r)) << zero;
        EXPECT_EQ(decimal(x), "5");
        EXPECT_EQ(decimal(r), "-9");
        BigInt unset;
        EXPECT_FALSE(x.divide(divisor, unset));
        EXPECT_FALSE(x.modulo(divisor));
        EXPECT_EQ(decimal(x), "5");
    }
}

TEST(Divide, ReceiverAsDivisor)
{
    for (const char* v : {"37", "-37", "123456789123456789"}) {
        BigInt x = from_decimal(v), r;
        ASSERT_TRUE(x.divide(x, r));
        EXPECT_EQ(decimal(x), "1");
        EXPECT_EQ(cells(r), Cells{0});
        EXPECT_EQ(r.is_negative(), v[0] == '-');
    }
}

TEST(Modulo, KeepsTheDividendsSign)
{
    const struct {
        int a, b, r;
    } cases[] = {{17, 5, 2}, {-17, 5, -2}, {17, -5, 2}, {3, 5, 3}, {0, 5, 0}};
    for (const auto& c : cases) {
        BigInt x = from_int(c.a), b = from_int(c.b);
        ASSERT_TRUE(x.modulo(b));
        EXPECT_EQ(decimal(x), std::to_string(c.r)) << c.a << " mod " << c.b;
    }
}
