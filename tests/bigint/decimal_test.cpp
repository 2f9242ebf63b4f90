// Decimal text: what parse accepts and refuses, round trips, and stream
// insertion.
#include "bigint_probe.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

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

// Texts are checked and turned into cells 16 (or 8) characters at a time,
// the last group overlapping the one before it: every length across those
// groups, with leading zeros and a sign, and one character just outside the
// digits ('/', ':', a byte from 0x80) at every position, which the receiver
// must survive unchanged.
TEST(DecimalParse, EveryLengthAndEveryBadPosition)
{
    for (std::size_t n = 1; n <= 70; ++n) {
        std::string digits;
        for (std::size_t i = 0; i < n; ++i)
            digits.push_back(static_cast<char>('0' + (7 * i + n) % 10));
        for (const std::string prefix : {"", "-", "000", "-0000000000000000"}) {
            const std::string text = prefix + digits;
            BigInt x;
            ASSERT_TRUE(x.parse(text, false)) << text;
            std::string expected = digits.substr(std::min(digits.find_first_not_of('0'), n - 1));
            if (prefix[0] == '-')
                expected.insert(0, "-");
            EXPECT_EQ(decimal(x), expected) << text;
            for (std::size_t i = 0; i < text.size(); ++i) {
                for (const char bad : {'/', ':', '\x80'}) {
                    std::string refused = text;
                    refused[i] = bad;
                    BigInt y;
                    y.assign(-42);
                    EXPECT_FALSE(y.parse(refused, false)) << refused;
                    EXPECT_EQ(decimal(y), "-42") << refused;
                }
            }
        }
    }
}

TEST(DecimalPrint, StreamInsertionIgnoresFieldWidthAndChains)
{
    BigInt x;
    x.assign(-5);
    std::ostringstream out;
    out << std::setw(8) << std::setfill('*') << x << '|';
    x.print(out, false);
    EXPECT_EQ(out.str(), "-5|-5");
}

// to_string, print and operator<< write the same text: at lengths on both
// sides of print's block of 1024 characters, with either sign, and for the
// negative zero (which to_string and print keep, and << too).
TEST(DecimalPrint, ToStringPrintAndInsertionAgree)
{
    for (const std::size_t n : {1, 2, 15, 16, 1023, 1024, 1025, 2048, 2049, 3001}) {
        std::string digits(n, '0');
        for (std::size_t i = 0; i < n; ++i)
            digits[i] = static_cast<char>('0' + (i * 7 + n) % 10);
        digits[0] = '9';
        for (const std::string& text : {digits, "-" + digits, "-000" + digits}) {
            BigInt x;
            ASSERT_TRUE(x.parse(text, false));
            const std::string want = text[0] == '-' ? "-" + digits : digits;
            EXPECT_EQ(x.to_string(), want) << n;
            EXPECT_EQ(decimal(x), want) << n;
            std::ostringstream out;
            out << x;
            EXPECT_EQ(out.str(), want) << n;
        }
    }
    BigInt zero;
    ASSERT_TRUE(zero.parse("-0000", false));
    EXPECT_EQ(zero.to_string(), "-0");
    EXPECT_EQ(decimal(zero), "-0");
}
