// pow, powm, gcd and sqrt against GMP on random operands (runs of 0 and 9
// included) from 1 digit to past the division's and products' thresholds,
// and their edges: zeros of both flags, signs, exponents 0 and 1, moduli of
// magnitude 1, and the refused arguments.
#include "bigint_probe.h"
#include "random_operands.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class Mpz {
public:
    explicit Mpz(const BigInt& x) { mpz_init_set_str(v_, text(x).c_str(), 10); }
    Mpz() { mpz_init(v_); }
    ~Mpz() { mpz_clear(v_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return v_; }
    std::string str() const
    {
        std::unique_ptr<char, void (*)(void*)> s(mpz_get_str(nullptr, 10, v_), std::free);
        return s.get();
    }

private:
    static std::string text(const BigInt& x)
    {
        const std::string t = decimal(x);
        return t == "-0" ? "0" : t;
    }
    mpz_t v_;
};

// GMP's text of the result, and ours with the flag of a zero checked clear.
#define EXPECT_AS_GMP(got, mpz)                                     \
    do {                                                            \
        const BigInt value_ = (got);                                \
        EXPECT_EQ(decimal(value_), (mpz).str());                    \
    } while (0)

std::string signed_operand(RandomOperands& rnd, std::size_t high)
{
    return rnd.signed_text(rnd.length(1, high));
}

}  // namespace

TEST(NumberTheory, PowerAgainstGmp)
{
    RandomOperands rnd(41);
    for (int k = 0; k < 120; ++k) {
        const BigInt base = from_decimal(signed_operand(rnd, k < 100 ? 30 : 400));
        const std::uint64_t e = rnd.length(0, k < 100 ? 40 : 300);
        Mpz want;
        mpz_pow_ui(want.get(), Mpz(base).get(), e);
        SCOPED_TRACE(decimal(base) + " ^ " + std::to_string(e));
        EXPECT_AS_GMP(pow(base, e), want);
    }
    EXPECT_EQ(pow(BigInt(0), 0), 1);
    EXPECT_EQ(pow(from_decimal("-0"), 0), 1);
    EXPECT_EQ(decimal(pow(from_decimal("-0"), 5)), "0");
    EXPECT_EQ(pow(BigInt(-1), UINT64_MAX), -1);
    EXPECT_EQ(pow(BigInt(1), UINT64_MAX), 1);
    EXPECT_EQ(pow(BigInt(2), 64), BigInt(UINT64_MAX) + 1);
}

TEST(NumberTheory, ModularPowerAgainstGmp)
{
    RandomOperands rnd(42);
    for (int k = 0; k < 150; ++k) {
        // Moduli of one word and of many (the short and the long divisions).
        const std::size_t high = k < 100 ? 25 : 300;
        const BigInt base = from_decimal(signed_operand(rnd, high));
        const BigInt exponent = from_decimal(rnd.digits(rnd.length(1, k < 100 ? 40 : 12)));
        BigInt modulus = from_decimal(signed_operand(rnd, high));
        if (modulus.is_zero())
            modulus = 7;
        Mpz want, m(modulus);
        mpz_abs(m.get(), m.get());
        mpz_powm(want.get(), Mpz(base).get(), Mpz(exponent).get(), m.get());
        SCOPED_TRACE(decimal(base) + " ^ " + decimal(exponent) + " mod " + decimal(modulus));
        EXPECT_AS_GMP(powm(base, exponent, modulus), want);
    }
    EXPECT_EQ(powm(BigInt(5), 0, 7), 1);
    EXPECT_EQ(decimal(powm(BigInt(5), 0, -1)), "0");
    EXPECT_EQ(decimal(powm(BigInt(-3), 3, 5)), "3");  // -27 = 3 mod 5, never negative
    EXPECT_EQ(decimal(powm(from_decimal("-0"), 3, 5)), "0");
    EXPECT_EQ(powm(BigInt(2), from_decimal("-0"), 5), 1);
    EXPECT_THROW(static_cast<void>(powm(BigInt(2), -1, 5)), std::domain_error);
    EXPECT_THROW(static_cast<void>(powm(BigInt(2), 3, 0)), std::domain_error);
    EXPECT_THROW(static_cast<void>(powm(BigInt(2), 3, from_decimal("-0"))), std::domain_error);
}

TEST(NumberTheory, GcdAgainstGmp)
{
    RandomOperands rnd(43);
    for (int k = 0; k < 200; ++k) {
        const std::size_t high = k < 150 ? 40 : 600;
        BigInt a = from_decimal(signed_operand(rnd, high));
        BigInt b = from_decimal(signed_operand(rnd, high));
        if (k % 4 == 0) {  // a common factor, so that the answer is not 1
            const BigInt c = from_decimal(rnd.digits(rnd.length(1, high / 2)));
            a *= c;
            b *= c;
        }
        Mpz want;
        mpz_gcd(want.get(), Mpz(a).get(), Mpz(b).get());
        SCOPED_TRACE("gcd(" + decimal(a) + ", " + decimal(b) + ")");
        EXPECT_AS_GMP(gcd(a, b), want);
        EXPECT_AS_GMP(gcd(b, a), want);
    }
    // Consecutive Fibonacci numbers: every quotient 1, so Lehmer's steps run
    // until the cofactors reach their bound; times a common factor too.
    BigInt f0 = 0, f1 = 1;
    const BigInt factor = from_decimal("123456789123456789123456789123456789");
    for (int k = 1; k <= 3000; ++k) {
        f0 += f1;
        swap(f0, f1);
        if (k % 250 != 0)
            continue;
        for (const BigInt& c : {BigInt(1), factor}) {
            Mpz want;
            mpz_gcd(want.get(), Mpz(f0 * c).get(), Mpz(f1 * c).get());
            SCOPED_TRACE("Fibonacci " + std::to_string(k));
            EXPECT_AS_GMP(gcd(f1 * c, f0 * c), want);
        }
    }
    EXPECT_EQ(decimal(gcd(BigInt(0), 0)), "0");
    EXPECT_EQ(decimal(gcd(from_decimal("-0"), from_decimal("-0"))), "0");
    EXPECT_EQ(gcd(BigInt(-12), 0), 12);
    EXPECT_EQ(gcd(from_decimal("-0"), -12), 12);
}

TEST(NumberTheory, SquareRootAgainstGmp)
{
    RandomOperands rnd(44);
    for (int k = 0; k < 200; ++k) {
        const std::size_t n = k < 150 ? rnd.length(1, 60) : rnd.length(60, 3000);
        BigInt a = from_decimal(rnd.digits(n));
        if (k % 3 == 0) {  // squares and their neighbours, where the last correction decides
            a *= a;
            a += static_cast<int>(rnd.length(0, 2)) - 1;
        }
        Mpz want;
        mpz_sqrt(want.get(), Mpz(a).get());
        SCOPED_TRACE("sqrt(" + decimal(a) + ")");
        EXPECT_AS_GMP(sqrt(a), want);
    }
    for (const char* v : {"0", "-0", "1", "3", "4", "18446744073709551615", "18446744073709551616",
                          "99999999999999999999", "100000000000000000000"}) {
        const BigInt a = from_decimal(v);
        const BigInt s = sqrt(a);
        EXPECT_TRUE(s * s <= abs(a) && (s + 1) * (s + 1) > abs(a)) << v;
        EXPECT_FALSE(s.is_negative()) << v;
    }
    EXPECT_THROW(static_cast<void>(sqrt(BigInt(-1))), std::domain_error);
}

// Montgomery's multiplication on limbs: moduli of 39 digits to past 1,000
// (where the remainders take over), odd and 2^t times odd for t below and
// past a word, limb counts with a full top limb (2^(64 k) - 1).
TEST(NumberTheory, LimbPathAgainstGmp)
{
    RandomOperands rnd(46);
    for (int k = 0; k < 60; ++k) {
        BigInt modulus = from_decimal(rnd.digits(k < 50 ? rnd.length(39, 400) : rnd.length(990, 1010)));
        if (k % 4 == 1)
            modulus *= pow(BigInt(2), rnd.length(1, 63));
        if (k % 4 == 2)
            modulus = modulus * pow(BigInt(2), rnd.length(64, 70)) + (k % 8 == 2 ? 0 : 1);
        if (k % 4 == 3)
            modulus = pow(BigInt(2), 64 * rnd.length(3, 20)) - 1;
        const BigInt base = from_decimal(signed_operand(rnd, 1100));
        const BigInt exponent = from_decimal(rnd.digits(rnd.length(1, k < 50 ? 60 : 8)));
        Mpz want, m(modulus);
        mpz_powm(want.get(), Mpz(base).get(), Mpz(exponent).get(), m.get());
        SCOPED_TRACE(decimal(base) + " ^ " + decimal(exponent) + " mod " + decimal(modulus));
        EXPECT_AS_GMP(powm(base, exponent, modulus), want);
    }
}

// The machine-word paths: moduli and operands of 19 to 40 digits (both sides
// of 2^64 and of 38 digits), moduli with every count of factors two (the
// odd part and 2^t joined), powers of two, and aliasing.
TEST(NumberTheory, WordPathsAgainstGmp)
{
    RandomOperands rnd(45);
    const BigInt two64 = BigInt(UINT64_MAX) + 1;
    for (int k = 0; k < 300; ++k) {
        const BigInt base = from_decimal(signed_operand(rnd, 45));
        const BigInt exponent = from_decimal(rnd.digits(rnd.length(1, 40)));
        BigInt modulus = from_decimal(rnd.digits(rnd.length(15, 40)));
        if (k % 3 == 1)  // an odd part times 2^t, t up to 126
            modulus = from_decimal(rnd.digits(rnd.length(1, 20))) * pow(BigInt(2), rnd.length(1, 60));
        if (k % 3 == 2)
            modulus = pow(BigInt(2), rnd.length(1, 127)) + static_cast<int>(rnd.length(0, 2)) - 1;
        if (modulus.is_zero())
            modulus = two64;
        Mpz want, m(modulus);
        mpz_powm(want.get(), Mpz(base).get(), Mpz(exponent).get(), m.get());
        SCOPED_TRACE(decimal(base) + " ^ " + decimal(exponent) + " mod " + decimal(modulus));
        EXPECT_AS_GMP(powm(base, exponent, modulus), want);

        BigInt a = from_decimal(signed_operand(rnd, 40)), b = from_decimal(signed_operand(rnd, 40));
        if (k % 2 == 0) {
            const BigInt c = from_decimal(rnd.digits(rnd.length(1, 20)));
            a *= c;
            b *= c * pow(BigInt(2), rnd.length(0, 3));
        }
        Mpz g;
        mpz_gcd(g.get(), Mpz(a).get(), Mpz(b).get());
        SCOPED_TRACE("gcd(" + decimal(a) + ", " + decimal(b) + ")");
        EXPECT_AS_GMP(gcd(a, b), g);
        Mpz magnitude(a);
        mpz_abs(magnitude.get(), magnitude.get());
        a = gcd(a, a);
        EXPECT_AS_GMP(a, magnitude);
    }
    const BigInt m127 = pow(BigInt(2), 127) - 1;  // 39 digits: the long path
    EXPECT_EQ(powm(BigInt(3), m127 - 1, m127), 1);  // 2^127 - 1 is prime
    EXPECT_EQ(decimal(powm(BigInt(-2), 3, pow(BigInt(10), 37))), std::string(37, '9').substr(0, 36) + "2");
    EXPECT_EQ(decimal(powm(BigInt(5), 0, two64 + 1)), "1");
    EXPECT_EQ(decimal(powm(two64, 5, two64)), "0");
    BigInt x = from_decimal("-123456789012345678901234567890");
    x = gcd(x, x);
    EXPECT_EQ(decimal(x), "123456789012345678901234567890");
}
