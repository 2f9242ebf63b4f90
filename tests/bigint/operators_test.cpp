// The value layer: each operator against the in-place operation under it
// (same cells, the flag of a zero cleared) and, where GMP is at hand, against
// GMP's value, for every pair of a table of operands; the zeros; the
// exceptions; construction, conversion, order, hash; the streams against the
// standard integer streams.
#include "bigint_probe.h"

#include <gtest/gtest.h>

#include <climits>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <set>
#include <sstream>
#include <type_traits>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#if defined(FACTPOW_TEST_WITH_GMP)
#include <gmp.h>

#include <cstdlib>
#include <memory>
#endif

static_assert(std::regular<BigInt>);
static_assert(std::totally_ordered<BigInt>);
static_assert(std::totally_ordered_with<BigInt, int>);
static_assert(std::totally_ordered_with<BigInt, unsigned long long>);
static_assert(std::is_nothrow_move_constructible_v<BigInt>);
static_assert(!std::is_convertible_v<const char*, BigInt>, "text is read explicitly");
static_assert(!std::is_convertible_v<BigInt, bool>, "operator bool is explicit");
static_assert(!std::is_constructible_v<BigInt, bool>);

namespace {

// Zeros of both flags, carries and borrows at 10^k, and values across the
// short and long divisors (64 bits and beyond).
const char* const kOperands[] = {
    "0", "-0", "1", "-1", "3", "-7", "999", "1000", "-1000", "18446744073709551615",
    "-18446744073709551616", "123456789012345678901234567890",
    "-99999999999999999999999999999999999999", "100000000000000000000000000000000000000000001",
    // Lengths and top cells shared with those above: the order from below the top.
    "123456789012345678901234567891", "-99999999999999999999999999999999999998", "1009",
};

// The in-place operation under each operator, on a copy of a, with the flag
// of a zero result cleared as the value layer does.
BigInt in_place(const BigInt& a, const BigInt& b, BigInt& (BigInt::*op)(const BigInt&))
{
    BigInt r;
    r = a;
    (r.*op)(b);
    return r.is_zero() ? BigInt() : r;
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

// Same value and the same flag (== alone would accept any agreement of the
// flag and cells, and this also says what differed).
#define EXPECT_SAME(got, want) EXPECT_EQ(decimal(got), decimal(want))

}  // namespace

TEST(Operators, SumDifferenceProductAsInPlace)
{
    for (const char* a_text : kOperands) {
        for (const char* b_text : kOperands) {
            SCOPED_TRACE(std::string(a_text) + ", " + b_text);
            const BigInt a = from_decimal(a_text), b = from_decimal(b_text);
            EXPECT_SAME(a + b, in_place(a, b, &BigInt::operator+=));
            EXPECT_SAME(a - b, in_place(a, b, &BigInt::operator-=));
            EXPECT_SAME(a * b, in_place(a, b, &BigInt::operator*=));
            EXPECT_SAME(from_decimal(a_text) + b, a + b);  // a temporary changed in place
            EXPECT_SAME(from_decimal(a_text) - b, a - b);
            EXPECT_SAME(from_decimal(a_text) * b, a * b);
            EXPECT_SAME(a + a, in_place(a, a, &BigInt::operator+=));
            EXPECT_SAME(a * a, in_place(a, a, &BigInt::operator*=));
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
            if (b.is_zero())
                continue;
            BigInt q, r;
            q = a;
            ASSERT_TRUE(q.divide(b, r));
            const BigInt plain_q = q.is_zero() ? BigInt() : q, plain_r = r.is_zero() ? BigInt() : r;
            EXPECT_SAME(a / b, plain_q);
            EXPECT_SAME(a % b, plain_r);
            EXPECT_SAME(from_decimal(a_text) / b, plain_q);
            EXPECT_SAME(from_decimal(a_text) % b, plain_r);
            BigInt x = a;
            EXPECT_SAME(x /= b, plain_q);
            x = a;
            EXPECT_SAME(x %= b, plain_r);
            // The identity of truncating division, with either zero read as 0.
            EXPECT_EQ((a / b) * b + a % b, a.is_zero() ? BigInt() : a);
            EXPECT_GMP('/', a_text, b_text, a / b);
            EXPECT_GMP('%', a_text, b_text, a % b);
        }
    }
}

TEST(Operators, NegationInvertsTheSign)
{
    for (const char* a_text : kOperands) {
        SCOPED_TRACE(a_text);
        const BigInt a = from_decimal(a_text);
        const BigInt minus_one(-1);
        EXPECT_SAME(-a, in_place(a, minus_one, &BigInt::operator*=));
        EXPECT_SAME(-from_decimal(a_text), -a);
        EXPECT_EQ(cells(-a), cells(a));
        EXPECT_SAME(+a, a);
        EXPECT_SAME(abs(a), a.is_negative() ? -a : a);
        EXPECT_GMP('n', a_text, "0", -a);
    }
}

// The value layer never yields the negative zero; the in-place operations
// keep it where they always gave it.
TEST(Operators, ZerosOfTheValueLayerHaveTheFlagClear)
{
    const BigInt zero = 0, minus_six = -6, minus_zero = from_decimal("-0");
    EXPECT_TRUE((-6) % BigInt(3) == 0);
    EXPECT_TRUE(minus_six % 3 == BigInt(0));
    EXPECT_TRUE(-BigInt(0) == 0);
    EXPECT_TRUE(-minus_zero == 0);
    EXPECT_TRUE(BigInt(-5) * 0 == 0);
    EXPECT_TRUE(0 * BigInt(-5) == 0);
    EXPECT_TRUE(zero - zero == 0);
    EXPECT_TRUE(minus_zero - zero == 0);
    EXPECT_TRUE(minus_zero + minus_zero == 0);
    EXPECT_TRUE(BigInt("-0") == 0);
    EXPECT_TRUE(BigInt("-0", 16) == 0);
    EXPECT_TRUE(-6 / BigInt(7) == 0);
    EXPECT_TRUE(pow(minus_zero, 3) == 0);
    BigInt x = -6;
    EXPECT_TRUE((x %= 3) == 0);
    x = -6;
    EXPECT_TRUE((x /= 7) == 0);
    x = -1;
    EXPECT_TRUE(++x == 0);
    x = 1;
    EXPECT_TRUE(--x == 0);

    // In place, as always: a zero product of a negative factor, and the
    // remainder of a negative dividend, carry the flag.
    x = -7;
    x *= 0;
    EXPECT_EQ(decimal(x), "-0");
    EXPECT_FALSE(x == 0);
    EXPECT_TRUE(x.is_zero() && !x && x.sign() == 0);
    x = -6;
    ASSERT_TRUE(x.modulo(3));
    EXPECT_EQ(decimal(x), "-0");
}

TEST(Operators, OrderIsTotalAndAgreesWithEqualityAndHash)
{
    const std::hash<BigInt> hash;
    for (const char* a_text : kOperands) {
        for (const char* b_text : kOperands) {
            SCOPED_TRACE(std::string(a_text) + ", " + b_text);
            const BigInt a = from_decimal(a_text), b = from_decimal(b_text);
            const std::strong_ordering order = a <=> b;
            EXPECT_EQ(order == 0, a == b);
            EXPECT_EQ(b <=> a, 0 <=> order);
            if (a == b) {
                EXPECT_EQ(hash(a), hash(b));
            }
            // By value: the sign of the difference, but for the two zeros.
            if (!(a.is_zero() && b.is_zero())) {
                const int want = (a - b).sign();
                EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, want);
                EXPECT_EQ(a < b, want < 0);
                EXPECT_EQ(a > b, want > 0);
                EXPECT_EQ(a <= b, want <= 0);
                EXPECT_EQ(a >= b, want >= 0);
                EXPECT_GMP('c', a_text, b_text, BigInt(want));
            }
        }
    }
    const BigInt zero, minus_zero = from_decimal("-0"), minus_one = -1;
    EXPECT_TRUE(minus_one < minus_zero && minus_zero < zero && zero < 1);
    EXPECT_FALSE(zero == minus_zero);

    // Ordered and unordered sets of the same values hold the same elements.
    std::set<BigInt> ordered;
    std::unordered_set<BigInt> unordered;
    for (int i = -300; i < 300; ++i) {
        for (const BigInt& v : {BigInt(i), BigInt(i) * 1000000007 * 1000000007, BigInt(i % 7) * -1,
                                BigInt(-i) % 5, BigInt(i) - BigInt(i)}) {
            ordered.insert(v);
            unordered.insert(v);
        }
    }
    ordered.insert(minus_zero);
    unordered.insert(minus_zero);
    EXPECT_EQ(ordered.size(), unordered.size());
    for (const BigInt& v : ordered)
        EXPECT_EQ(unordered.count(v), 1U) << decimal(v);
    EXPECT_EQ(ordered.count(0), 1U);
    EXPECT_EQ(ordered.count(minus_zero), 1U);
}

TEST(Operators, DivisionByZeroThrowsAndChangesNothing)
{
    for (const char* zero_text : {"0", "-0"}) {
        SCOPED_TRACE(zero_text);
        const BigInt zero = from_decimal(zero_text);
        BigInt a = 12;
        EXPECT_THROW(static_cast<void>(a / zero), std::domain_error);
        EXPECT_THROW(static_cast<void>(a % zero), std::domain_error);
        EXPECT_THROW(static_cast<void>(BigInt(12) / zero), std::domain_error);
        EXPECT_THROW(a /= zero, std::domain_error);
        EXPECT_THROW(a %= zero, std::domain_error);
        EXPECT_THROW(static_cast<void>(a / 0), std::domain_error);
        EXPECT_EQ(decimal(a), "12");
        EXPECT_EQ(decimal(zero), zero_text);
        BigInt r = 5;
        EXPECT_FALSE(a.divide(zero, r));
        EXPECT_FALSE(a.modulo(zero));
        EXPECT_EQ(decimal(a), "12");
        EXPECT_EQ(decimal(r), "5");
    }
    try {
        static_cast<void>(BigInt(1) % 0);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "BigInt: division by zero");
    }
}

TEST(Operators, ConstructionFromIntegers)
{
    // Every built-in integer type at its limits, against its own decimal text.
    const auto check = [](auto v) {
        const BigInt x = v;
        EXPECT_EQ(decimal(x), std::to_string(v));
        EXPECT_EQ(cells(x), cells(from_decimal(std::to_string(v))));  // normal form
        BigInt y;
        y = v;
        EXPECT_EQ(y, x);
    };
    const auto limits = [&](auto v) {
        using T = decltype(v);
        check(std::numeric_limits<T>::min());
        check(std::numeric_limits<T>::max());
        check(static_cast<T>(0));
        check(static_cast<T>(7));
    };
    limits(static_cast<signed char>(0));
    limits(static_cast<unsigned char>(0));
    limits(static_cast<short>(0));
    limits(static_cast<unsigned short>(0));
    limits(0);
    limits(0U);
    limits(0L);
    limits(0UL);
    limits(0LL);
    limits(0ULL);
    check(-1);
    check(static_cast<std::int64_t>(INT32_MIN) - 1);
    EXPECT_EQ(decimal(BigInt('A')), "65");

    // assign keeps its results.
    BigInt z;
    EXPECT_TRUE(z.assign(INT64_MIN));
    EXPECT_EQ(decimal(z), "-9223372036854775808");
    EXPECT_TRUE(z.assign(static_cast<short>(-300)));
    EXPECT_EQ(decimal(z), "-300");
}

TEST(Operators, ConstructionFromText)
{
    const struct {
        const char* text;
        int base;
        const char* value;
    } good[] = {
        {"0", 10, "0"},
        {"-0", 10, "0"},
        {"-000120", 10, "-120"},
        {"18446744073709551616", 10, "18446744073709551616"},
        {"ff", 16, "255"},
        {"-DeadBeef", 16, "-3735928559"},
        {"-0", 16, "0"},
        {"10000000000000000", 16, "18446744073709551616"},
    };
    for (const auto& c : good) {
        const BigInt x(c.text, c.base);
        EXPECT_EQ(decimal(x), c.value) << c.text;
    }
    EXPECT_EQ(BigInt(std::string("42")), 42);
    for (const char* bad : {"", "-", "+5", " 5", "5 ", "1.5", "0x1F", "12a", "--1"})
        EXPECT_THROW(BigInt{bad}, std::invalid_argument) << bad;
    for (const char* bad : {"", "-", "0x1F", "g", "+1"})
        EXPECT_THROW(BigInt(bad, 16), std::invalid_argument) << bad;
    EXPECT_THROW(BigInt("10", 8), std::invalid_argument);
    EXPECT_THROW(BigInt("10", 0), std::invalid_argument);
}

TEST(Operators, CopiesMovesAndDefaultConstruction)
{
    for (const char* text : kOperands) {
        const BigInt a = from_decimal(text);
        const BigInt copy(a);
        BigInt assigned;
        assigned = a;
        EXPECT_SAME(copy, assigned);
        EXPECT_EQ(cells(copy), cells(assigned));
        EXPECT_TRUE(copy == a);
    }
    // Default-constructed and moved-from objects hold zero and take any use.
    BigInt fresh;
    EXPECT_TRUE(fresh == 0);
    EXPECT_EQ(decimal(fresh), "0");
    BigInt a = from_decimal("123456789012345678901234567890");
    BigInt b(std::move(a));
    EXPECT_EQ(decimal(b), "123456789012345678901234567890");
    EXPECT_TRUE(a == 0);  // NOLINT(bugprone-use-after-move): the documented state
    a += 1;
    EXPECT_EQ(a, 1);
    BigInt c;
    c = std::move(b);
    EXPECT_TRUE(b == 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(decimal(c), "123456789012345678901234567890");
    std::vector<BigInt> values{c, -c, 0, 1};
    std::vector<BigInt> copies = values;
    EXPECT_EQ(copies, values);
    swap(values[0], values[3]);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[3], c);
}

TEST(Operators, CompoundIncrementAndMixedIntegers)
{
    BigInt a = 5, b = 7, c = -20;
    (a += b) += c;
    EXPECT_EQ(a, -8);
    (a *= b) -= 4;
    EXPECT_EQ(a, -60);
    (a /= 7) %= 5;  // -60 / 7 = -8, -8 % 5 = -3
    EXPECT_EQ(a, -3);
    EXPECT_EQ(a++, -3);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(++a, -1);
    EXPECT_EQ(a--, -1);
    EXPECT_EQ(--a, -3);
    BigInt nines = from_decimal(std::string(40, '9'));
    EXPECT_EQ(decimal(++nines), "1" + std::string(40, '0'));
    EXPECT_EQ(decimal(--nines), std::string(40, '9'));

    const BigInt x = 1000;
    EXPECT_EQ(x + 1, 1001);
    EXPECT_EQ(1 + x, 1001);
    EXPECT_EQ(x - 1, 999);
    EXPECT_EQ(1 - x, -999);
    EXPECT_EQ(2 * x, 2000);
    EXPECT_EQ(x / 3, 333);
    EXPECT_EQ(x % 3, 1);
    EXPECT_EQ(7000 / x, 7);
    EXPECT_TRUE(x < 1001 && 999 < x && x > 5 && x >= 1000 && x <= 1000U && x != 0);
    EXPECT_TRUE(x == 1000LL && 1000 == x);
    EXPECT_TRUE(x * x * x * x == 1000000000000LL);
    EXPECT_TRUE(BigInt(UINT64_MAX) + 1 == BigInt("18446744073709551616"));
    EXPECT_TRUE(static_cast<bool>(x));
    EXPECT_FALSE(static_cast<bool>(BigInt()));
    EXPECT_TRUE(!BigInt(0));
}

TEST(Operators, CheckedConversionToSixtyFourBits)
{
    const struct {
        const char* text;
        bool int64, uint64;
    } cases[] = {
        {"0", true, true},
        {"-0", true, true},
        {"-1", true, false},
        {"9223372036854775807", true, true},
        {"9223372036854775808", false, true},
        {"-9223372036854775808", true, false},
        {"-9223372036854775809", false, false},
        {"18446744073709551615", false, true},
        {"18446744073709551616", false, false},
        {"100000000000000000000", false, false},
        {"-18446744073709551615", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const BigInt x = from_decimal(c.text);
        EXPECT_EQ(x.fits_int64(), c.int64);
        EXPECT_EQ(x.fits_uint64(), c.uint64);
        const std::string value = std::string(c.text) == "-0" ? "0" : c.text;
        if (c.int64)
            EXPECT_EQ(std::to_string(x.to_int64()), value);
        else
            EXPECT_THROW(static_cast<void>(x.to_int64()), std::range_error);
        if (c.uint64)
            EXPECT_EQ(std::to_string(x.to_uint64()), value);
        else
            EXPECT_THROW(static_cast<void>(x.to_uint64()), std::range_error);
    }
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

namespace {

// Writes v with the flags that `set` gives a fresh stream; a BigInt through
// formatted(v).
template <class T, class Set>
std::string written(const T& v, Set set)
{
    std::ostringstream out;
    set(out);
    if constexpr (std::is_same_v<T, BigInt>)
        out << formatted(v) << '|';  // the width applies to v alone
    else
        out << v << '|';
    return out.str();
}

}  // namespace

// Every combination of base, showbase, showpos, uppercase, width and
// adjustment against long long, for values where the standard's output is
// the value's (hexadecimal and octal of negative ints write the two's
// complement, ours the sign and magnitude).
TEST(Operators, InsertionAsTheStandardIntegerOutput)
{
    using std::ios_base;
    const long long values[] = {0, 1, 7, 10, 255, 4096, 3735928559LL, LLONG_MAX, -1, -255, LLONG_MIN + 1};
    const ios_base::fmtflags bases[] = {ios_base::dec, ios_base::hex, ios_base::oct, ios_base::fmtflags{}};
    const ios_base::fmtflags adjust[] = {ios_base::fmtflags{}, ios_base::left, ios_base::right,
                                         ios_base::internal};
    for (long long v : values) {
        for (ios_base::fmtflags base : bases) {
            if (v < 0 && (base == ios_base::hex || base == ios_base::oct))
                continue;
            for (int extra = 0; extra < 8; ++extra) {
                for (ios_base::fmtflags adj : adjust) {
                    for (int width : {0, 1, 25}) {
                        const auto set = [&](std::ostream& out) {
                            out.setf(base, ios_base::basefield);
                            out.setf(adj, ios_base::adjustfield);
                            if ((extra & 1) != 0)
                                out << std::showbase;
                            if ((extra & 2) != 0)
                                out << std::showpos;
                            if ((extra & 4) != 0)
                                out << std::uppercase;
                            out << std::setw(width) << std::setfill('*');
                        };
                        EXPECT_EQ(written(BigInt(v), set), written(v, set))
                            << v << " flags " << extra << " width " << width;
                    }
                }
            }
        }
    }
    // Negative values beyond the standard's: the sign, then the magnitude.
    const BigInt big = -(pow(BigInt(16), 20) + 255);
    const std::string zeros(18, '0');
    EXPECT_EQ(written(big, [](std::ostream& o) { o << std::hex << std::showbase << std::showpos; }),
              "-0x1" + zeros + "ff|");
    EXPECT_EQ(written(big, [](std::ostream& o) { o << std::hex << std::uppercase; }),
              "-1" + zeros + "FF|");
    EXPECT_EQ(written(big, [](std::ostream& o) {
                  o << std::hex << std::showbase << std::internal << std::setw(26) << std::setfill('0');
              }),
              "-0x001" + zeros + "ff|");
    EXPECT_EQ(written(BigInt(-8), [](std::ostream& o) { o << std::oct << std::showbase; }), "-010|");
    EXPECT_EQ(written(from_decimal("-0"), [](std::ostream& o) { o << std::showpos << std::setw(4); }),
              "  -0|");
    // Default flags write what print writes, and leave no width behind.
    std::ostringstream out;
    out << std::setw(0) << formatted(from_decimal("-00120")) << std::setw(5) << formatted(BigInt(3)) << 4;
    EXPECT_EQ(out.str(), "-120    34");
}

// Plain insertion is print(stream, false) whatever the flags: decimal, no
// fill, no sign or base beyond the "-", the width used up.
TEST(Operators, PlainInsertionIgnoresTheStreamsFlags)
{
    std::ostringstream out;
    out << std::hex << std::showbase << std::showpos << std::uppercase << std::setw(12)
        << std::setfill('*') << from_decimal("-255") << '|' << BigInt(255) << '|' << from_decimal("-0");
    EXPECT_EQ(out.str(), "-255|255|-0");
}

namespace {

struct Extracted {
    bool ok;
    std::string value;  // decimal text, when ok
    std::string rest;   // what the stream still holds
    bool eof;
};

template <class T, class Set>
Extracted extract(const std::string& text, Set set)
{
    std::istringstream in(text);
    set(in);
    T v{};
    in >> v;
    Extracted e{!in.fail(), "", "", in.eof()};
    if (e.ok) {
        std::ostringstream out;
        out << v;
        e.value = out.str();
    }
    in.clear();
    e.rest.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return e;
}

}  // namespace

// Inputs of int size against long long extraction: the same value, the same
// failure, the same characters left and the same end of input.
TEST(Operators, ExtractionAsTheStandardIntegerInput)
{
    using std::ios_base;
    const char* const inputs[] = {
        "12abc", "  -00120\n42", "+5", "-0", "abc", "", "   ", "-", "+", "- 5", "0x1f", "0X1Fg",
        "ff", "-ff ", "017", "019", "0", "00x5", "9 9", "1e5", "7\n", "0x", "0xg", "-0x10", "\t\t+42x",
    };
    const ios_base::fmtflags bases[] = {ios_base::dec, ios_base::hex, ios_base::oct, ios_base::fmtflags{}};
    for (const char* input : inputs) {
        for (ios_base::fmtflags base : bases) {
            for (bool skip : {true, false}) {
                const auto set = [&](std::istream& in) {
                    in.setf(base, ios_base::basefield);
                    if (!skip)
                        in >> std::noskipws;
                };
                const Extracted ours = extract<BigInt>(input, set);
                const Extracted want = extract<long long>(input, set);
                SCOPED_TRACE(std::string("\"") + input + "\" base flags " + std::to_string(base)
                             + (skip ? "" : " noskipws"));
                EXPECT_EQ(ours.ok, want.ok);
                EXPECT_EQ(ours.value, want.value);
                if (ours.ok) {  // long long gives up its rest differently on a failure
                    EXPECT_EQ(ours.rest, want.rest);
                    EXPECT_EQ(ours.eof, want.eof);
                }
            }
        }
    }
    // Beyond 64 bits, and a failure leaves the value.
    std::istringstream in(std::string(5000, '9') + " -0x" + std::string(30, 'F') + "z x");
    BigInt y = 17;
    ASSERT_TRUE(in >> y);
    EXPECT_EQ(decimal(y), std::string(5000, '9'));
    ASSERT_TRUE(in >> std::hex >> y);
    EXPECT_EQ(y, -(pow(BigInt(16), 30) - 1));
    EXPECT_FALSE(in >> y);  // "z"
    EXPECT_EQ(y, -(pow(BigInt(16), 30) - 1));
}
