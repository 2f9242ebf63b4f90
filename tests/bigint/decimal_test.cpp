// Decimal text: what parse accepts and refuses, round trips, and stream
// insertion.
#include "bigint_probe.h"

#include <gtest/gtest.h>

#include <iomanip>

using Cells = std::vector<std::int32_t>;

TEST(DecimalParse, AcceptsDigitsWithOptionalMinusAndLeadingZeros)
{
    const struct {
        const char* text;
        bool negative;
        Cells cells;
        const char* printed;
    } cases[] = {
        {"0", false, {0}, "0"},
        {"-0", true, {0}, "-0"},
        {"007", false, {7}, "7"},
        {"000", false, {0}, "0"},
        {"-00120", true, {0, 2, 1}, "-120"},
        {"1000000000000", false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "1000000000000"},
    };
    for (const auto& c : cases) {
        BigInt x;
        ASSERT_TRUE(x.parse(c.text, false)) << c.text;
        EXPECT_EQ(x.is_negative(), c.negative) << c.text;
        EXPECT_EQ(cells(x), c.cells) << c.text;
        EXPECT_EQ(decimal(x), c.printed) << c.text;
    }
}

TEST(DecimalParse, RefusedTextLeavesTheValueAsItWas)
{
    const std::string refused[] = {
        "",   "-",   "+7",  " 7",  "7 ",  "--7",  "7-", "1-2",
        "7a", "1.5", "0x1F", "1,000", "\x80", "1\xff", std::string("1\0" "2", 3),
    };
    for (const std::string& text : refused) {
        BigInt x;
        x.assign(-42);
        EXPECT_FALSE(x.parse(text, false)) << text;
        EXPECT_EQ(decimal(x), "-42") << text;
        EXPECT_TRUE(x.is_negative());
    }
}

TEST(DecimalParse, TwentyDigitsRoundTrip)
{
    BigInt x;
    ASSERT_TRUE(x.parse("98765432109876543210", false));
    EXPECT_EQ(cells(x).size(), 20u);
    EXPECT_EQ(decimal(x), "98765432109876543210");
}

TEST(DecimalPrint, PrintIgnoresFieldWidthAndChains)
{
    BigInt x;
    x.assign(-5);
    std::ostringstream out;
    out << std::setw(8) << std::setfill('*');
    x.print(out, false);
    out << '|';
    EXPECT_EQ(out.str(), "-5|");  // the width used up, as by operator<< without one
}
