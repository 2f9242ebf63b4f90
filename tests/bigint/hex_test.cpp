#include "bigint_probe.h"

#include <gtest/gtest.h>

TEST(HexParse, AcceptsMixedCaseAndLeadingZeros)
{
    const struct {
        const char *text, *value;
    } cases[] = {
        {"ff", "255"},
        {"FF", "255"},
        {"fF", "255"},
        {"-ff", "-255"},
        {"0", "0"},
        {"-0", "-0"},
        {"000F", "15"},
        {"7fffffff", "2147483647"},
        {"DeadBeef", "3735928559"},
        {"10000000000000000", "18446744073709551616"},
    };
    for (const auto& c : cases) {
        BigInt x;
        ASSERT_TRUE(x.parse(c.text, true)) << c.text;
        EXPECT_EQ(decimal(x), c.value) << c.text;
    }
}

TEST(HexParse, RefusedTextLeavesTheValueAsItWas)
{
    for (const char* text : {"", "-", "0x1F", "g", "1.5", "+1", "1-", " 1", "1 ", "\xc1", "--1"}) {
        BigInt x = from_int(77);
        EXPECT_FALSE(x.parse(text, true)) << text;
        EXPECT_EQ(decimal(x), "77");
    }
}

TEST(HexPrint, UpperCaseWithoutLeadingZeros)
{
    const struct {
        const char *value, *text;
    } cases[] = {
        {"255", "FF"},     {"-255", "-FF"},      {"15", "F"},
        {"16", "10"},      {"4095", "FFF"},      {"16016", "3E90"},
        {"123456789", "75BCD15"},                {"1000000000000", "E8D4A51000"},
        {"0", "0"},        {"-0", "-0"},         {"-1", "-1"},
    };
    for (const auto& c : cases) {
        const BigInt x = from_decimal(c.value);
        EXPECT_EQ(hexadecimal(x), c.text) << c.value;
        EXPECT_EQ(decimal(x), c.value) << "printing must not change the value";
    }
}

TEST(HexPrint, LowerCaseReadsBackInUpperCase)
{
    BigInt x;
    ASSERT_TRUE(x.parse("-deadbeefcafe0123456789abcdef", true));
    EXPECT_EQ(hexadecimal(x), "-DEADBEEFCAFE0123456789ABCDEF");
}
