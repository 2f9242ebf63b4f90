// The input dialogue: its Big5 texts byte for byte, the answers it accepts
// and refuses, the end of input and read errors, and tokens of any length.
#include "bigint_probe.h"
#include "console.h"
#include "dialogue.h"
#include "random_operands.h"

#include <gtest/gtest.h>

#include <random>
#include <streambuf>

namespace {

// Whole inputs go through ask_inputs on string streams, and everything written is compared with a
// transcript put together from P1, P2, P3 and E. A refused answer adds E and the same prompt
// again, so the transcript shows which question was repeated and how often. talk() carries most
// cases; the failed-read test brings its own stream buffer and checks the stream's state as well.
// The third answer is also judged against a plain parse with range checks, on fixed and random
// tokens.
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
    // The braces zero n1 and n2, which would otherwise be indeterminate if the dialogue ended
    // before setting them.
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
    // Offset 8 skips as many bytes as stand before " n1" in P1: four characters of two bytes each.
    EXPECT_EQ(P3.substr(8), " n3 (0<n3<1,000,000,000,000): ");
    // J and ~ are second bytes of Big5 characters; neither is a hex digit, so each ends the escape
    // before it.
    EXPECT_EQ(E, "\xbf\xe9\xa4J\xbf\xf9\xbb~!\n");
}

TEST(Dialogue, AcceptedAnswersAndTheBytesWritten)
{
    // Both ends of each range are tried: 400 passes for n1, then 401 and -3 are each refused for
    // n2 before 300 passes. In the longest row nine tokens are refused before 5, hence nine times
    // E + P3.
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
    // A refused word costs one error whatever its length: skipping abc by single characters would
    // write three. The answer after it must survive the skipping, as the 5 after 99999999999 does.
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
    // The end of input writes E without a new prompt. A refused last token therefore gives two
    // errors, as for "401": one for the token, one for the end met at the repeated prompt.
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

// The rule the third answer has always been judged by: the token parsed
// whole as decimal text, then not negative, not zero, below 10^12.
bool accepted_by_parse(const std::string& token)
{
    BigInt n3, zero, bound;
    zero.assign(0);
    bound.parse("1000000000000", false);
    // The parse comes first so that a refused text stops the chain before n3 is looked at. The
    // bound is strict: 999999999999 passes, 1000000000000 does not.
    return n3.parse(token, false) && !n3.is_negative() && !(n3 == zero)
        && bound.greater_magnitude(n3, false);
}

TEST(Dialogue, ThirdAnswerJudgedAsItsWholeTextWouldBe)
{
    // Length alone must not decide: forty zeros before 100000000000 (10^11) are accepted, before
    // 1000000000000 (10^12) refused. The explicit length 4 keeps the null byte inside its token,
    // and the split literal keeps the 3 out of the octal escape.
    std::vector<std::string> tokens = {
        "1", "999999999999", "0999999999999", "1000000000000", "9999999999999", "0", "000",
        "-0", "-", "--5", "-5", "5-", "+7", "7a", "1,000", "0x10", std::string(13, '0') + "42",
        std::string(40, '0') + "100000000000", std::string(40, '0') + "1000000000000",
        std::string("12\0" "3", 4), "\xa6\x72", "000000000000", "00000000000000001",
    };
    // Random tokens over digits (mostly zeros, for lengths about the bound),
    // a sign and a letter.
    TestEngine engine;
    const char alphabet[] = "000000123456789-a";
    for (int i = 0; i < 2000; ++i) {
        std::string t(std::uniform_int_distribution<std::size_t>(1, 30)(engine), '0');
        // sizeof counts the terminating null, so sizeof - 2 is the index of the last letter, 16
        // here.
        for (char& c : t)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 2)(engine)];
        tokens.push_back(t);
    }
    for (const std::string& t : tokens) {
        // The trailing 5 answers the repeated prompt if t is refused, so the dialogue succeeds
        // either way and only the transcript tells which happened.
        const Outcome o = talk("2 2 " + t + " 5");
        ASSERT_TRUE(o.accepted) << "token " << t;
        const bool accepted = accepted_by_parse(t);
        EXPECT_EQ(o.written, accepted ? P1 + P2 + P3 : P1 + P2 + P3 + E + P3)
            << "token " << t;
        if (accepted) {
            EXPECT_EQ(o.n3, decimal(from_decimal(t))) << t;
        }
    }
}

// Gives `text`, then fails every further read, as a read error does.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::string text) : text_(std::move(text))
    {
        // The read pointers must lead into the member, since the parameter has been moved from.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Reached once the text is used up. The istream catches the exception during extraction and
    // sets badbit, where returning end of file would set eofbit.
    int_type underflow() override { throw std::ios_base::failure("read failed"); }

private:
    std::string text_;
};

TEST(Dialogue, FailedReadIsNotTheEndOfInput)
{
    // Where the read fails: at each answer, inside an int, inside a token of
    // n3, and after a token of n3 was refused early.
    const struct {
        // The failed read itself writes no error; E appears only where the characters already read
        // settle a refusal. "5 2 123" could still become a valid answer, but thirteen nines are
        // too large whatever follows, and a leading minus is refused at once.
        const char* input;
        std::string written;
    } cases[] = {
        {"", P1},
        {"5 ", P1 + P2},
        {"5 12", P1 + P2},
        {"x", P1 + E},
        {"5 2 ", P1 + P2 + P3},
        {"5 2 123", P1 + P2 + P3},
        {"5 2 9999999999999", P1 + P2 + P3 + E},
        {"5 2 -", P1 + P2 + P3 + E},
    };
    for (const auto& c : cases) {
        FailingAfter buffer(c.input);
        std::istream in(&buffer);
        std::ostringstream out;
        int n1, n2;
        BigInt n3;
        EXPECT_FALSE(ask_inputs(in, out, n1, n2, n3)) << c.input;
        EXPECT_TRUE(in.bad()) << c.input;
        EXPECT_EQ(out.str(), c.written) << c.input;
    }
}

TEST(Dialogue, LongTokenIsReadWhole)
{
    const Outcome zeros = talk("3 3 " + std::string(5000, '0') + "42");
    ASSERT_TRUE(zeros.accepted);
    EXPECT_EQ(zeros.n3, "42");
    // Five thousand nines give a single error, so the whole token is consumed before 8 is read.
    const Outcome big = talk("3 3 " + std::string(5000, '9') + " 8");
    ASSERT_TRUE(big.accepted);
    EXPECT_EQ(big.n3, "8");
    EXPECT_EQ(big.written, P1 + P2 + P3 + E + P3);
}
