// Division with remainder and modulo through the value type: the quotient and
// remainder table with their flags, zero divisors, aliasing, and the short
// division and remainder chains against the long division.
#include "bigint_probe.h"
#include "division/division.h"
#include "random_operands.h"
#include "forced.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// x.divide(x, r) and x /= x, by a short divisor, the wide schoolbook and the
// Newton path.
TEST(Divide, ReceiverAsDivisor)
{
    const std::string wide(60, '7'), newton(3000, '3');
    for (const std::string& v : {std::string("37"), std::string("-37"), std::string("123456789123456789"), wide,
                                 "-" + wide, newton}) {
        BigInt x = from_decimal(v), r;
        ASSERT_TRUE(x.divide(x, r));
        EXPECT_EQ(decimal(x), "1");
        EXPECT_EQ(cells(r), Cells{0});
        EXPECT_EQ(r.is_negative(), v[0] == '-');
        BigInt y = from_decimal(v);
        y /= y;
        EXPECT_EQ(decimal(y), "1");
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

namespace {

struct LongDivisionOnly {
    Forced<bool> short_division{bigint_detail::short_division, false};
};

}  // namespace

// The one-pass short division against the long division, for every divisor
// length up to the 64-bit limit and both signs, and at the edges of words of
// nine digits and of 32 bits (one word, two and three on 32-bit builds).
TEST(ShortDivision, AgreesWithTheLongDivision)
{
    RandomOperands rnd;
    std::vector<std::string> divisors = {"1", "2", "16", "999999999999", "1000000000000",
                                         "18446744073709551615", "18446744073709551616",
                                         "1844674407370955161", "1844674407370955162",
                                         "999999999", "1000000000", "4294967295", "4294967296",
                                         "999999999999999999", "1000000000000000000"};
    for (std::size_t len = 1; len <= 20; ++len)
        for (int k = 0; k < 6; ++k)
            divisors.push_back(rnd.digits(len));
    for (const std::string& dt : divisors) {
        for (int k = 0; k < 8; ++k) {
            std::string at = rnd.digits(rnd.length(1, 300));
            std::string bt = dt;
            if (k & 1)
                at.insert(at.begin(), '-');
            if (k & 2)
                bt.insert(bt.begin(), '-');
            SCOPED_TRACE(at + " / " + bt);
            const BigInt a = from_decimal(at), b = from_decimal(bt);
            BigInt q_short, r_short, q_long, r_long, m_short, m_long;
            q_short = a;
            ASSERT_TRUE(q_short.divide(b, r_short));
            m_short = a;
            ASSERT_TRUE(m_short.modulo(b));
            {
                LongDivisionOnly long_only;
                q_long = a;
                ASSERT_TRUE(q_long.divide(b, r_long));
                m_long = a;
                ASSERT_TRUE(m_long.modulo(b));
            }
            EXPECT_TRUE(q_short == q_long) << decimal(q_short) << " vs " << decimal(q_long);
            EXPECT_TRUE(r_short == r_long) << decimal(r_short) << " vs " << decimal(r_long);
            EXPECT_TRUE(m_short == m_long);
            EXPECT_TRUE(m_short == r_short);
            const BigInt quotient = a / b;  // the quotient alone
            EXPECT_TRUE(quotient == q_long) << decimal(quotient);
        }
    }
}

// Dividends of one and two machine words (up to 19 and 38 digits) take
// native division: every length on both sides of those bounds, the values at
// the edges (10^19 - 1, 10^38 - 1, quotients of 20 digits and more, which
// take the second two-by-one step), all signs and both zeros, through divide,
// modulo and the value operators, against the long division.
TEST(ShortDivision, MachineWordDividendsAgreeWithTheLongDivision)
{
    RandomOperands rnd(11);
    std::vector<std::string> dividends = {"0", "-0", "1", "9999999999999999999", "10000000000000000000",
                                          "18446744073709551615", std::string(38, '9'), "1" + std::string(37, '0'),
                                          "1" + std::string(38, '0'), std::string(39, '9')};
    for (std::size_t len = 1; len <= 40; ++len)
        for (int k = 0; k < 4; ++k)
            dividends.push_back(rnd.digits(len));
    std::vector<std::string> divisors = {"1", "2", "7", "10", "999999999", "1000000000000000000",
                                         "9999999999999999999", "18446744073709551615"};
    for (std::size_t len = 2; len <= 20; len += 3)
        divisors.push_back(rnd.digits(len));
    for (const std::string& at0 : dividends) {
        for (const std::string& bt0 : divisors) {
            for (int k = 0; k < 4; ++k) {
                const std::string at = (k & 1) && at0[0] != '-' ? "-" + at0 : at0;
                const std::string bt = k & 2 ? "-" + bt0 : bt0;
                SCOPED_TRACE(at + " / " + bt);
                const BigInt a = from_decimal(at), b = from_decimal(bt);
                BigInt q_long, r_long, m_long;
                {
                    LongDivisionOnly long_only;
                    q_long = a;
                    ASSERT_TRUE(q_long.divide(b, r_long));
                    m_long = a;
                    ASSERT_TRUE(m_long.modulo(b));
                }
                BigInt q = a, r, m = a;
                ASSERT_TRUE(q.divide(b, r));
                ASSERT_TRUE(m.modulo(b));
                EXPECT_EQ(decimal(q), decimal(q_long));
                EXPECT_EQ(decimal(r), decimal(r_long));
                EXPECT_EQ(decimal(m), decimal(m_long));
                EXPECT_EQ(cells(q), cells(q_long));  // normal form: no zero cell on top
                EXPECT_EQ(cells(r), cells(r_long));
                // The value operators give a zero without the minus sign.
                auto plain = [](const std::string& t) { return t == "-0" ? std::string("0") : t; };
                EXPECT_EQ(decimal(a / b), plain(decimal(q_long)));
                EXPECT_EQ(decimal(a % b), plain(decimal(m_long)));
            }
        }
    }
}

// The receiver as dividend and divisor at once, on the machine-word path.
TEST(ShortDivision, MachineWordAliasing)
{
    for (const char* v : {"7", "-7", "9999999999999999999", "-" "12345678901234567890123456789012345678"}) {
        SCOPED_TRACE(v);
        BigInt x = from_decimal(v), r;
        ASSERT_TRUE(x.divide(x, r));
        EXPECT_EQ(decimal(x), "1");
        EXPECT_EQ(cells(r), Cells{0});
        BigInt y = from_decimal(v), z = from_decimal(v);
        y /= y;
        EXPECT_EQ(decimal(y), "1");
        z %= z;
        EXPECT_EQ(cells(z), Cells{0});
    }
}

TEST(ShortDivision, TheLongDivisionStillPassesTheTable)
{
    LongDivisionOnly long_only;
    BigInt x = from_decimal("100000000000000000000"), b = from_decimal("999999999999"), r;
    ASSERT_TRUE(x.divide(b, r));
    EXPECT_EQ(decimal(x), "100000000");
    EXPECT_EQ(decimal(r), "100000000");
    BigInt y = from_decimal("-15"), five = from_int(5), r2;
    ASSERT_TRUE(y.divide(five, r2));
    EXPECT_EQ(decimal(y), "-3");
    EXPECT_EQ(decimal(r2), "-0");
}

// Long dividends take modulo's remainder-only path (several chains joined at
// the end); it must give divide's remainder, itself checked against the long
// division above. Lengths from below the switch to a few thousand digits, and
// all-nines dividends, for every divisor length.
TEST(ShortDivision, ModuloOfLongDividendsGivesDividesRemainder)
{
    RandomOperands rnd;
    std::vector<std::string> divisors = {"1", "3", "999999999999", "18446744073709551615",
                                         "1844674407370955161", "1844674407370955162",
                                         "999999999", "1000000000", "4294967295", "4294967296",
                                         "999999999999999999", "1000000000000000000"};
    for (std::size_t len = 1; len <= 20; ++len)
        divisors.push_back(rnd.digits(len));
    for (const std::string& dt : divisors) {
        for (int k = 0; k < 6; ++k) {
            std::string at = k == 5 ? std::string(4001, '9') : rnd.digits(rnd.length(60, 5000));
            if (k & 1)
                at.insert(at.begin(), '-');
            SCOPED_TRACE(dt + " into " + std::to_string(at.size()) + " digits");
            const BigInt a = from_decimal(at), b = from_decimal(dt);
            BigInt q, r, m;
            q = a;
            ASSERT_TRUE(q.divide(b, r));
            m = a;
            ASSERT_TRUE(m.modulo(b));
            EXPECT_TRUE(m == r) << decimal(m) << " vs " << decimal(r);
        }
    }
}

namespace {

// q d + r and r, for r = 0, 1 or d - 1 (rk = 0, 1, 2).
std::pair<BigInt, BigInt> exact_multiple(const std::string& qt, const BigInt& d, int rk)
{
    BigInt r;
    if (rk == 2) {
        r = d;
        r -= from_int(1);
    } else {
        r.assign(rk);
    }
    BigInt a = from_decimal(qt);
    a *= d;
    a += r;
    return {std::move(a), std::move(r)};
}

}  // namespace

// Builds without 128-bit products take divisors from 2^32 on k cells a
// step, k the most with d 10^k < 2^64, by a Barrett estimate: divisors at
// each bound floor((2^64 - 1) / 10^k) and beside it (the step's length
// changes there), at 2^32 and beside it, and of every length from 10 to 19
// digits, into dividends of every length up to four steps and longer ones,
// random and exact multiples with remainders 0, 1 and d - 1 (the estimate's
// correction at both ends), every sign, against the long division; the
// steps off (Algorithm D on the divisor's words) too.
TEST(ShortDivision, WideDivisorsAtEveryStepLength)
{
    RandomOperands rnd(31);
    std::vector<std::string> divisors = {"4294967295", "4294967296", "4294967297"};
    std::uint64_t power = 1;
    for (int k = 1; k <= 9; ++k) {
        power *= 10;
        const std::uint64_t bound = ~std::uint64_t{0} / power;
        for (std::uint64_t d : {bound - 1, bound, bound + 1})
            divisors.push_back(std::to_string(d));
    }
    for (std::size_t len = 10; len <= 19; ++len)
        divisors.push_back(rnd.digits(len));
    for (bool steps : {true, false}) {
        Forced<bool> wide_steps(bigint_detail::wide_divisor_steps, steps);
        for (const std::string& dt : divisors) {
            const BigInt d = from_decimal(dt);
            std::vector<std::pair<BigInt, BigInt>> cases;  // dividend, and its known remainder or -1
            for (std::size_t len = 1; len <= 40; ++len)
                cases.emplace_back(from_decimal(rnd.digits(len)), from_int(-1));
            for (std::size_t len : {60, 200, 1000})
                for (int rk = 0; rk < 3; ++rk)
                    cases.push_back(exact_multiple(rnd.digits(len), d, rk));
            for (const auto& [a0, known] : cases) {
                for (int k = 0; k < 4; ++k) {
                    BigInt a = a0, b = d;
                    if (k & 1)
                        a = -a;
                    if (k & 2)
                        b = -b;
                    SCOPED_TRACE(decimal(a) + " / " + decimal(b) + (steps ? "" : ", steps off"));
                    BigInt q_long, r_long, q = a, r, m = a;
                    {
                        LongDivisionOnly long_only;
                        q_long = a;
                        ASSERT_TRUE(q_long.divide(b, r_long));
                    }
                    ASSERT_TRUE(q.divide(b, r));
                    ASSERT_TRUE(m.modulo(b));
                    EXPECT_EQ(cells(q), cells(q_long));
                    EXPECT_EQ(decimal(q), decimal(q_long));
                    EXPECT_EQ(decimal(r), decimal(r_long));
                    EXPECT_EQ(decimal(m), decimal(r_long));
                    EXPECT_TRUE(a / b == q_long);
                    if (!known.is_negative()) {
                        EXPECT_EQ(decimal(abs(r)), decimal(known));
                    }
                }
            }
        }
    }
}

// Remainders by divisors of 64 bits that come out exactly 0, 1 or d - 1, for
// dividends long enough to take modulo's remainder-only paths: divisors near
// 6 10^13 take the block sums with 16 words a block, where a weight or a
// joined remainder left in [d, 2 d) overflows the block's sum or the join
// (the largest divisor of each block length L is also taken with a dividend
// of L^2 digits, the shortest that takes blocks of L words);
// divisors near 10^15 and from 1.15 10^14 take the four chains, whose join
// must reduce a sum equal to d to 0. Both signs; modulo and divide agree.
TEST(ShortDivision, RemaindersOfExactMultiplesAtTheBlockAndChainEdges)
{
    RandomOperands rnd(7);
    std::vector<std::pair<std::string, std::size_t>> divisors = {
        {"60000000000000", 0},  {"59999999999999", 0},   {"60000000000017", 0},
        {"71234567890123", 0},  {"999999999999989", 0},  {"1000000000000000", 0},
        {"1000000000000037", 0}, {"18446744073709551615", 0}};
    // The largest divisor of each block length L, where the block's sum
    // comes closest to 2^64, and the smallest of the length above.
    for (std::uint64_t l = 16; l <= 512; l *= 2) {
        const std::uint64_t largest = 1844674407370955 / l;  // floor((2^64 - 1) / 10^4) / L
        divisors.emplace_back(std::to_string(largest), l * l);
        divisors.emplace_back(std::to_string(largest + 1), 0);
    }
    for (const auto& [dt, longest] : divisors) {
        const BigInt d = from_decimal(dt);
        // With 128-bit products the shorter ones take the folds; the one
        // past the folds' longest dividend the blocks and chains.
        std::vector<std::size_t> lengths = {300, 2053, 5000,
                                            bigint_detail::division::kLongestFoldDividend + 53};
        if (longest > 5000)
            lengths.push_back(longest);
        for (std::size_t n : lengths) {
            for (const std::string& qt : {rnd.digits(n), std::string(n, '9')}) {
                for (int rk = 0; rk < 3; ++rk) {
                    for (bool minus : {false, true}) {
                        auto [a, r] = exact_multiple(qt, d, rk);
                        std::string want = decimal(r);
                        if (minus) {
                            BigInt zero;
                            zero.assign(0);
                            zero -= a;
                            a = zero;
                            want = "-" + want;
                        }
                        SCOPED_TRACE(decimal(a).substr(0, 20) + "... mod " + dt);
                        BigInt m;
                        m = a;
                        ASSERT_TRUE(m.modulo(d));
                        EXPECT_EQ(decimal(m), want);
                        BigInt q, rest;
                        q = a;
                        ASSERT_TRUE(q.divide(d, rest));
                        EXPECT_EQ(decimal(rest), want);
                        EXPECT_EQ(decimal(q), (minus ? "-" : "") + qt);
                    }
                }
            }
        }
    }
}

// The folds (modulo by d < 2^62 of dividends from 39, 58 on x86-64, to kLongestFoldDividend
// cells on 64-bit builds): remainders 0, 1 and d - 1 of exact multiples, of
// random and all-nines quotients, so that the unreduced two-word value comes
// near its bound; an odd and an even count of words on both sides of each
// word edge (16 and 18 cells); divisors whose weights are 0 (10^16, 10^8),
// 1 (10^16 - 1) or d - 1 (10^16 + 1), the largest divisor the folds take and
// the one above, against the known remainder and divide's. On x86-64 the
// dividends of up to three words of 19 digits take hardware divisions: the
// lengths on both sides of 38 and 57 with the one-digit divisors.
TEST(ShortDivision, FoldedRemaindersOfExactMultiples)
{
    namespace division = bigint_detail::division;
    RandomOperands rnd(11);
    const std::vector<std::string> divisors = {
        "1", "2", "7", "999999999999", "738291047563", "100000000", "10000000000000000",
        "9999999999999999", "10000000000000001", "1000000000000000000", "3074457345618258602",
        "4611686018427387903", "4611686018427387904", "18446744073709551615"};
    const std::vector<std::size_t> lengths = {
        20, 21, 23, 31, 32, 33, 35, 36, 37, 38, 39, 47, 48, 49, 53, 54, 55, 56, 57, 58, 63, 64, 65, 80, 81, 97, 500,
        division::kLongestFoldDividend - 20, division::kLongestFoldDividend + 3};
    for (const std::string& dt : divisors) {
        const BigInt d = from_decimal(dt);
        for (std::size_t n : lengths) {
            for (const std::string& qt : {rnd.digits(n), std::string(n, '9')}) {
                for (int rk = dt == "1" ? 2 : 0; rk < 3; ++rk) {  // r < d
                    const auto [a, r] = exact_multiple(qt, d, rk);
                    for (bool minus : {false, true}) {
                        const std::string want = (minus ? "-" : "") + decimal(r);
                        BigInt x;
                        x = a;
                        if (minus)
                            x = -x;
                        SCOPED_TRACE(std::to_string(decimal(x).size()) + " digits mod " + dt);
                        BigInt rest, q;
                        q = x;
                        ASSERT_TRUE(q.divide(d, rest));
                        EXPECT_EQ(decimal(rest), want);
                        EXPECT_EQ(decimal(x % d), want == "-0" ? "0" : want);  // the operator's plain zero
                        ASSERT_TRUE(x.modulo(d));  // in place
                        EXPECT_EQ(decimal(x), want);
                    }
                }
            }
        }
    }
}

#if defined(__SIZEOF_INT128__)
// The folds' last top word at d or above, which must be reduced before the
// final division of two words by one. On words of T = 10^16 cells (x86-64),
// with d dividing T^2 + 1, T^2 mod d = d - 1: the dividend
// top T^3 + u2 T^2 + (T^2 - 1), with top c1 + u2 = 2^64 - 1 for c1 = T mod d,
// leaves the low word 2^64 - 1 before the last two words, whose sum then
// passes d 2^64. Against divide's remainder and the long division.
TEST(ShortDivision, FoldedRemainderWithTheTopWordAboveTheDivisor)
{
    constexpr std::uint64_t kT = 10000000000000000ULL, d = 834427406578561ULL;  // d | 10^32 + 1
    const std::uint64_t c1 = kT % d;
    const std::uint64_t top = ~std::uint64_t{0} / c1, u2 = ~std::uint64_t{0} - top * c1;
    ASSERT_LT(u2, kT);
    std::string u2_text = std::to_string(u2);
    const std::string text = std::to_string(top) + std::string(16 - u2_text.size(), '0') + u2_text
                             + std::string(32, '9');
    for (const std::string& at : {text, "-" + text}) {
        SCOPED_TRACE(at);
        const BigInt a = from_decimal(at), b = from_decimal(std::to_string(d));
        BigInt m, q, r, m_long;
        m = a;
        ASSERT_TRUE(m.modulo(b));
        q = a;
        ASSERT_TRUE(q.divide(b, r));
        {
            LongDivisionOnly long_only;
            m_long = a;
            ASSERT_TRUE(m_long.modulo(b));
        }
        EXPECT_EQ(decimal(m), decimal(r));
        EXPECT_EQ(decimal(m), decimal(m_long));
    }
}
#endif
