#include "bigint_probe.h"
#include "console.h"
#include "dialogue.h"

#include <gtest/gtest.h>

namespace {

const std::string P1 = console::kPromptN1;
const std::string P2 = console::kPromptN2;
const std::string P3 = console::kPromptN3;
const std::string E = std::string(console::kError) + "\n";

struct Outcome {
    bool accepted;
    int n1, n2;
    std::string n3;  // decimal, when accepted
    std::string written;
};

Outcome talk(const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    Outcome o{};
    BigInt n3;
    o.accepted = ask_inputs(in, out, o.n1, o.n2, n3);
    if (o.accepted)
        o.n3 = decimal(n3);
    o.written = out.str();
    return o;
}

}  // namespace

TEST(Dialogue, TextsAreTheBig5Bytes)
{
    EXPECT_EQ(P1, "\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n1 (0<n1<=400): ");
    EXPECT_EQ(P3.substr(8), " n3 (0<n3<1,000,000,000,000): ");
    EXPECT_EQ(E, "\xbf\xe9\xa4J\xbf\xf9\xbb~!\n");
}

TEST(Dialogue, AcceptedAnswersAndTheBytesWritten)
{
    const struct {
        const char* input;
        int n1, n2;
        const char* n3;
        std::string written;
    } cases[] = {
        {"5 3 7", 5, 3, "7", P1 + P2 + P3},
        {"5\n3\n7\n", 5, 3, "7", P1 + P2 + P3},
        {"0 5 1 1", 5, 1, "1", P1 + E + P1 + P2 + P3},
        {"1 300 999999999999", 1, 300, "999999999999", P1 + P2 + P3},
        {"400 401 -3 300 1", 400, 300, "1", P1 + P2 + E + P2 + E + P2 + P3},
        {"-3 401 400 1 1", 400, 1, "1", P1 + E + P1 + E + P1 + P2 + P3},
        {"1 1 0 000 -0 1000000000000 -5 +7 7a 1,000 0x10 5", 1, 1, "5",
         P1 + P2 + P3 + E + P3 + E + P3 + E + P3 + E + P3 + E + P3 + E + P3 + E + P3 + E + P3
             + E + P3},
        {"1 1 000000000000042", 1, 1, "42", P1 + P2 + P3},
    };
    for (const auto& c : cases) {
        const Outcome o = talk(c.input);
        ASSERT_TRUE(o.accepted) << c.input;
        EXPECT_EQ(o.n1, c.n1) << c.input;
        EXPECT_EQ(o.n2, c.n2) << c.input;
        EXPECT_EQ(o.n3, c.n3) << c.input;
        EXPECT_EQ(o.written, c.written) << c.input;
    }
}

TEST(Dialogue, TokensThatAreNoIntAreRefusedAndSkipped)
{
    const struct {
        const char* input;
        int n1, n2;
        std::string written;
    } cases[] = {
        {"abc 5 2 7", 5, 2, P1 + E + P1 + P2 + P3},
        {"5x 2 7", 5, 2, P1 + P2 + E + P2 + P3},               // 5, then "x" refused
        {"99999999999 5 2 7", 5, 2, P1 + E + P1 + P2 + P3},    // beyond int: one refusal
        {"5 -99999999999 2 7", 5, 2, P1 + P2 + E + P2 + P3},
        {"\xa6\x72 5 2 7", 5, 2, P1 + E + P1 + P2 + P3},
    };
    for (const auto& c : cases) {
        const Outcome o = talk(c.input);
        ASSERT_TRUE(o.accepted) << c.input;
        EXPECT_EQ(o.n1, c.n1) << c.input;
        EXPECT_EQ(o.n2, c.n2) << c.input;
        EXPECT_EQ(o.written, c.written) << c.input;
    }
}

TEST(Dialogue, EndOfInputEndsWithTheErrorMessage)
{
    const struct {
        const char* input;
        std::string written;
    } cases[] = {
        {"", P1 + E},
        {"   \n", P1 + E},
        {"5", P1 + P2 + E},
        {"5 2", P1 + P2 + P3 + E},
        {"5 2 0", P1 + P2 + P3 + E + P3 + E},
        {"401", P1 + E + P1 + E},
        {"abc", P1 + E + P1 + E},
        {"5 2 x", P1 + P2 + P3 + E + P3 + E},
    };
    for (const auto& c : cases) {
        const Outcome o = talk(c.input);
        EXPECT_FALSE(o.accepted) << c.input;
        EXPECT_EQ(o.written, c.written) << c.input;
    }
}

TEST(Dialogue, LongTokenIsReadWhole)
{
    const Outcome zeros = talk("3 3 " + std::string(5000, '0') + "42");
    ASSERT_TRUE(zeros.accepted);
    EXPECT_EQ(zeros.n3, "42");
    const Outcome big = talk("3 3 " + std::string(5000, '9') + " 8");
    ASSERT_TRUE(big.accepted);
    EXPECT_EQ(big.n3, "8");
    EXPECT_EQ(big.written, P1 + P2 + P3 + E + P3);
}
