// Signed addition and subtraction and the magnitude operations under them:
// one sum table permuted, zero results and their flags, aliasing, and carries
// and borrows through every cell.
#include "bigint_probe.h"

#include <gtest/gtest.h>



// One table drives a + b, b + a and the two subtractions sum - b, sum - a.
// Results are printed, so the flag of a zero shows as "-0".
TEST(AddSubtract, SumTablePermuted)
{
    // Every row must also hold backwards, as sum - b = a and sum - a = b. A row with -0 would not:
    // -0 + 0 gives 0, and 0 - 0 then gives 0, not -0.
    const struct {
        const char *a, *b, *sum;
    } cases[] = {
        {"999", "1", "1000"},
        {"42", "0", "42"},
        {"0", "0", "0"},
        {"-3", "-4", "-7"},
        {"7", "-3", "4"},
        {"-7", "3", "-4"},
        {"5", "-5", "0"},
        {"1000000000000", "-1", "999999999999"},
        {"99999999999999999999", "1", "100000000000000000000"},
        {"-100000000000000000000", "99999999999999999999", "-1"},
        {"123456789012345678901234567890", "987654321098765432109876543210",
         "1111111110111111111011111111100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        BigInt a = from_decimal(c.a), b = from_decimal(c.b);
        BigInt x;
        // The operators overwrite their receiver, so x is loaded afresh before each of the four
        // checks.
        x = a;
        x += b;
        EXPECT_EQ(decimal(x), c.sum);
        x = b;
        x += a;
        EXPECT_EQ(decimal(x), c.sum);
        BigInt s = from_decimal(c.sum);
        x = s;
        x -= b;
        EXPECT_EQ(decimal(x), c.a);
        x = s;
        x -= a;
        EXPECT_EQ(decimal(x), c.b);
    }
}

TEST(AddSubtract, ZeroResultsAndTheirFlags)
{
    // A zero result comes out unsigned in every row but one: -0 - 0 stays -0, while -0 + 0 and -0
    // - -0 both give 0.
    const struct {
        const char *a, *op, *b, *result;
    } cases[] = {
        {"5", "+", "-5", "0"},     {"-5", "+", "5", "0"},   {"-3", "-", "-3", "0"},
        {"1", "-", "1", "0"},      {"0", "-", "0", "0"},    {"-0", "+", "0", "0"},
        {"-0", "-", "0", "-0"},    {"-0", "-", "-0", "0"},  {"0", "-", "5", "-5"},
        {"1000000000000", "-", "1000000000000", "0"},
        {"1000000000000", "-", "1000000000001", "-1"},
        {"-3", "-", "-7", "4"},    {"3", "-", "7", "-4"},   {"5", "-", "-3", "8"},
        {"-5", "-", "3", "-8"},    {"-7", "-", "-3", "-4"},
    };
    for (const auto& c : cases) {
        BigInt x = from_decimal(c.a), b = from_decimal(c.b);
        if (std::string(c.op) == "+")
            x += b;
        else
            x -= b;
        EXPECT_EQ(decimal(x), c.result) << c.a << c.op << c.b;
    }
    // Equality tells 0 from -0 and compares cells, so 1 - 1 must leave one zero cell and a cleared
    // flag to match here.
    BigInt zero;
    zero.assign(0);
    BigInt x = from_decimal("1");
    BigInt one = from_decimal("1");
    x -= one;
    EXPECT_TRUE(x == zero) << "the factorial loop stops on this comparison";
}

TEST(AddSubtract, ReceiverAsOperand)
{
    // The operand changes while the sum is written. In 57 + 57, 7 + 7 leaves 4 and carries 1, then
    // 5 + 5 + 1 = 11 adds a third cell.
    BigInt x = from_decimal("-57");
    x += x;
    EXPECT_EQ(decimal(x), "-114");
    EXPECT_EQ(cells(x).size(), 3u);
    x -= x;
    EXPECT_EQ(decimal(x), "0");
    BigInt y = from_decimal("-999");
    y += y;
    EXPECT_EQ(decimal(y), "-1998");
}

TEST(AddSubtract, CarryAndBorrowRunThroughEveryCell)
{
    // Cells run from the least significant digit up. Each 9 turns to 0 and passes a 1 on, which
    // ends in a new fourth cell; the subtraction borrows back through all of them and must trim
    // that cell.
    BigInt x = from_decimal("999"), one = from_decimal("1");
    x += one;
    EXPECT_EQ(cells(x), (std::vector<std::int32_t>{0, 0, 0, 1}));
    x -= one;
    EXPECT_EQ(cells(x), (std::vector<std::int32_t>{9, 9, 9}));
}

TEST(SubtractMagnitude, RefusesTheSmallerOrOppositeEqual)
{
    // Sizes are compared without signs, and a refusal leaves the receiver as it was. Equal
    // magnitudes pass only with equal flags, and -3 with -3 gives 0, not -0. Otherwise the
    // receiver's flag stays: -7 and 3 give -4.
    const struct {
        const char *a, *b;
        bool ok;
        const char* result;
    } cases[] = {
        {"3", "7", false, "3"},
        {"3", "3", true, "0"},
        {"3", "-3", false, "3"},
        {"-7", "3", true, "-4"},
        {"-3", "-3", true, "0"},
        {"1000", "1", true, "999"},
    };
    for (const auto& c : cases) {
        BigInt x = from_decimal(c.a), b = from_decimal(c.b);
        EXPECT_EQ(x.subtract_magnitude(b), c.ok) << c.a << " - " << c.b;
        EXPECT_EQ(decimal(x), c.result) << c.a << " - " << c.b;
    }
}

TEST(AddMagnitude, KeepsTheReceiversFlag)
{
    // The operand's sign plays no part: 5 + 7 = 12 under the receiver's minus.
    BigInt x = from_decimal("-5"), b = from_decimal("7");
    x.add_magnitude(b);
    EXPECT_EQ(decimal(x), "-12");
    // A receiver shorter than its operand has to grow, here from one cell to six.
    BigInt shorter = from_decimal("3"), longer = from_decimal("99999");
    shorter.add_magnitude(longer);
    EXPECT_EQ(decimal(shorter), "100002");
}
