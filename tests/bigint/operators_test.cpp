// The value interface: each operator against the in-place operation under it
// (same cells and flag) and, where GMP is at hand, against GMP's value, for
// every pair of a table of operands; the flags of zero results, which GMP
// (having one zero) cannot tell; 64-bit assignment, text, stream extraction
// and the hash.
#include "bigint_probe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_set>

#if defined(FACTPOW_TEST_WITH_GMP)
#include <gmp.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

// Zeros of both flags, carries and borrows at 10^k, and values across the
// short and long divisors (64 bits and beyond).
const char* const kOperands[] = {
    "0", "-0", "1", "-1", "3", "-7", "999", "1000", "-1000", "18446744073709551615",
    "-18446744073709551616", "123456789012345678901234567890",
    "-99999999999999999999999999999999999999", "100000000000000000000000000000000000000000001",
};

// The operation under each operator, on a copy of a.
BigInt in_place(const BigInt& a, const BigInt& b, void (BigInt::*op)(const BigInt&))
{
    BigInt r;
    r = a;
    (r.*op)(b);
    return r;
}

#if defined(FACTPOW_TEST_WITH_GMP)
// The value, with either zero written "0", as GMP writes it.
std::string value_text(const BigInt& x)
{
    const std::string t = decimal(x);
    return t == "-0" ? "0" : t;
}

// GMP's value of a `op` b in decimal ('/' and '%' truncating, 'c' the sign of
// the comparison).
std::string gmp(char op, const std::string& a_text, const std::string& b_text)
{
    mpz_t a, b, r;
    mpz_init_set_str(a, a_text.c_str(), 10);
    mpz_init_set_str(b, b_text.c_str(), 10);
    mpz_init(r);
    switch (op) {
    case '+': mpz_add(r, a, b); break;
    case '-': mpz_sub(r, a, b); break;
    case '*': mpz_mul(r, a, b); break;
    case '/': mpz_tdiv_q(r, a, b); break;
    case '%': mpz_tdiv_r(r, a, b); break;
    case 'n': mpz_neg(r, a); break;
    case 'c': mpz_set_si(r, mpz_cmp(a, b) < 0 ? -1 : mpz_cmp(a, b) > 0 ? 1 : 0); break;
    }
    std::unique_ptr<char, void (*)(void*)> s(mpz_get_str(nullptr, 10, r), std::free);
    mpz_clears(a, b, r, nullptr);
    return s.get();
}
#define EXPECT_GMP(op, a, b, got) EXPECT_EQ(value_text(got), gmp(op, a, b))
#else
#define EXPECT_GMP(op, a, b, got) static_cast<void>(0)
#endif

bool is_zero(const BigInt& x)
{
    return cells(x) == std::vector<std::int32_t>{0};
}

}  // namespace

TEST(Operators, SumDifferenceProductAsInPlace)
{
    for (const char* a_text : kOperands) {
        for (const char* b_text : kOperands) {
            SCOPED_TRACE(std::string(a_text) + ", " + b_text);
            const BigInt a = from_decimal(a_text), b = from_decimal(b_text);
            EXPECT_EQ(a + b, in_place(a, b, &BigInt::operator+=));
            EXPECT_EQ(a - b, in_place(a, b, &BigInt::operator-=));
            EXPECT_EQ(a * b, in_place(a, b, &BigInt::operator*=));
            EXPECT_EQ(from_decimal(a_text) + b, a + b);  // a temporary changed in place
            EXPECT_EQ(from_decimal(a_text) - b, a - b);
            EXPECT_EQ(from_decimal(a_text) * b, a * b);
            EXPECT_GMP('+', a_text, b_text, a + b);
            EXPECT_GMP('-', a_text, b_text, a - b);
            EXPECT_GMP('*', a_text, b_text, a * b);
        }
    }
}

TEST(Operators, QuotientAndRemainderAsDivide)
{
    for (const char* a_text : kOperands) {
        for (const char* b_text : kOperands) {
            SCOPED_TRACE(std::string(a_text) + ", " + b_text);
            const BigInt a = from_decimal(a_text), b = from_decimal(b_text);
            if (is_zero(b))
                continue;
            BigInt q, r;
            q = a;
            ASSERT_TRUE(q.divide(b, r));
            EXPECT_EQ(a / b, q);
            EXPECT_EQ(a % b, r);
            EXPECT_EQ(from_decimal(a_text) / b, q);
            EXPECT_EQ(from_decimal(a_text) % b, r);
            EXPECT_EQ(r.is_negative(), a.is_negative());  // the dividend's flag, zero included
            EXPECT_TRUE(((a / b) * b + a % b <=> a) == 0);
            EXPECT_GMP('/', a_text, b_text, a / b);
            EXPECT_GMP('%', a_text, b_text, a % b);
        }
    }
}

TEST(Operators, NegationInvertsTheFlag)
{
    for (const char* a_text : kOperands) {
        SCOPED_TRACE(a_text);
        const BigInt a = from_decimal(a_text);
        BigInt minus_one, by_product;
        minus_one.assign(-1);
        by_product = in_place(a, minus_one, &BigInt::operator*=);
        EXPECT_EQ(-a, by_product);
        EXPECT_EQ(-from_decimal(a_text), by_product);
        EXPECT_EQ(cells(-a), cells(a));
        EXPECT_NE((-a).is_negative(), a.is_negative());
        EXPECT_EQ(-(-a), a);
        EXPECT_GMP('n', a_text, "0", -a);
    }
}

// Where GMP's one zero says nothing: the flag of every zero result.
TEST(Operators, FlagsOfZeroResults)
{
    const struct {
        BigInt value;
        const char* text;
    } cases[] = {
        {from_decimal("5") + from_decimal("-5"), "0"},
        {from_decimal("-5") + from_decimal("5"), "0"},
        {from_decimal("-3") - from_decimal("-3"), "0"},
        {from_decimal("-0") - from_decimal("0"), "-0"},
        {from_decimal("0") * from_decimal("-7"), "-0"},
        {from_decimal("-0") * from_decimal("-7"), "0"},
        {from_decimal("-6") % from_decimal("3"), "-0"},
        {from_decimal("6") % from_decimal("-3"), "0"},
        {from_decimal("-6") / from_decimal("7"), "0"},
        {from_decimal("-0") / from_decimal("7"), "0"},
        {-from_decimal("0"), "-0"},
        {-from_decimal("-0"), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimal(c.value), c.text);
}

TEST(Operators, OrderByValueWithTheZerosEquivalent)
{
    for (const char* a_text : kOperands) {
        for (const char* b_text : kOperands) {
            SCOPED_TRACE(std::string(a_text) + ", " + b_text);
            const BigInt a = from_decimal(a_text), b = from_decimal(b_text);
            const std::weak_ordering order = a <=> b;
            // Against the sign of the difference, which subtraction decides.
            const BigInt d = a - b;
            const int want = is_zero(d) ? 0 : d.is_negative() ? -1 : 1;
            EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, want);
            EXPECT_EQ(b <=> a, 0 <=> order);
            EXPECT_EQ(a < b, want < 0);
            EXPECT_EQ(a >= b, want >= 0);
            EXPECT_GMP('c', a_text, b_text, from_int(want));
        }
    }
    // == keeps telling the zeros apart; <=> holds them equivalent.
    const BigInt zero = from_decimal("0"), negative_zero = from_decimal("-0");
    EXPECT_FALSE(zero == negative_zero);
    EXPECT_TRUE(zero != negative_zero);
    EXPECT_TRUE((zero <=> negative_zero) == 0);
    EXPECT_FALSE(zero < negative_zero || negative_zero < zero);
}

#if GTEST_HAS_DEATH_TEST
TEST(OperatorsDeathTest, ZeroDivisorStopsTheProgram)
{
    const BigInt a = from_decimal("12"), zero = from_decimal("0"), negative_zero = from_decimal("-0");
    EXPECT_DEATH(static_cast<void>(a / zero), "BigInt: division by zero");
    EXPECT_DEATH(static_cast<void>(a % negative_zero), "BigInt: division by zero");
    EXPECT_DEATH(static_cast<void>(from_decimal("12") / negative_zero), "BigInt: division by zero");
    EXPECT_DEATH(static_cast<void>(from_decimal("12") % zero), "BigInt: division by zero");
}
#endif

TEST(Operators, AssignFromSixtyFourBits)
{
    const std::int64_t signed_cases[] = {0, 1, -1, 9, -10, INT32_MIN, static_cast<std::int64_t>(INT32_MIN) - 1,
                                         INT32_MAX + std::int64_t{1}, INT64_MAX, INT64_MIN};
    for (std::int64_t v : signed_cases) {
        BigInt x;
        EXPECT_TRUE(x.assign(v));
        EXPECT_EQ(decimal(x), std::to_string(v));
        EXPECT_EQ(cells(x), cells(from_decimal(std::to_string(v))));  // normal form
    }
    const std::uint64_t unsigned_cases[] = {0, 10, std::uint64_t{1} << 63, UINT64_MAX};
    for (std::uint64_t v : unsigned_cases) {
        BigInt x;
        EXPECT_TRUE(x.assign(v));
        EXPECT_EQ(decimal(x), std::to_string(v));
    }
    // The other integer types by their signedness.
    BigInt x;
    x.assign(-5LL);
    EXPECT_EQ(decimal(x), "-5");
    x.assign(-5L);
    EXPECT_EQ(decimal(x), "-5");
    x.assign(4294967295U);
    EXPECT_EQ(decimal(x), "4294967295");
    x.assign(static_cast<short>(-300));
    EXPECT_EQ(decimal(x), "-300");
    x.assign(ULLONG_MAX);
    EXPECT_EQ(decimal(x), "18446744073709551615");
}

TEST(Operators, ToStringInBothBases)
{
    const struct {
        const char* value;
        const char* decimal;
        const char* hex;
    } cases[] = {
        {"0", "0", "0"},
        {"-0", "-0", "-0"},
        {"255", "255", "FF"},
        {"-4096", "-4096", "-1000"},
        {"18446744073709551615", "18446744073709551615", "FFFFFFFFFFFFFFFF"},
        {"000120", "120", "78"},
    };
    for (const auto& c : cases) {
        const BigInt x = from_decimal(c.value);
        EXPECT_EQ(x.to_string(), c.decimal);
        EXPECT_EQ(x.to_string(false), c.decimal);
        EXPECT_EQ(x.to_string(true), c.hex);
    }
}

TEST(Operators, ExtractionOfDecimalTokens)
{
    std::istringstream in("  -00120\n42 7a 5");
    BigInt x;
    ASSERT_TRUE(in >> x);
    EXPECT_EQ(decimal(x), "-120");
    ASSERT_TRUE(in >> x);
    EXPECT_EQ(decimal(x), "42");
    EXPECT_FALSE(in >> x);  // "7a" is refused, read whole, and x kept
    EXPECT_EQ(decimal(x), "42");
    in.clear();
    ASSERT_TRUE(in >> x);
    EXPECT_EQ(decimal(x), "5");
    EXPECT_FALSE(in >> x);  // no token left
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(decimal(x), "5");

    std::istringstream long_token(std::string(5000, '9') + " -0");
    BigInt y;
    ASSERT_TRUE(long_token >> y);
    EXPECT_EQ(decimal(y), std::string(5000, '9'));
    ASSERT_TRUE(long_token >> y);
    EXPECT_EQ(decimal(y), "-0");
}

TEST(Operators, HashAgreesWithEquality)
{
    const std::hash<BigInt> hash;
    for (const char* text : kOperands) {
        // The same value and flag from another text, and from a product.
        std::string zeros = text;
        zeros.insert(zeros[0] == '-' ? 1 : 0, "000");
        EXPECT_EQ(hash(from_decimal(text)), hash(from_decimal(zeros))) << text;
        EXPECT_EQ(hash(from_decimal(text)), hash(from_decimal(text) * from_decimal("1"))) << text;
    }
    // Distinct values as keys, the two zeros among them (unequal under ==).
    std::unordered_set<BigInt> set;
    for (int i = -500; i < 500; ++i)
        set.insert(from_int(i));
    set.insert(from_decimal("-0"));
    EXPECT_EQ(set.size(), 1001U);
    EXPECT_EQ(set.count(from_decimal("-0")), 1U);
    EXPECT_EQ(set.count(from_decimal("499")), 1U);
    EXPECT_EQ(set.count(from_decimal("500")), 0U);
}
