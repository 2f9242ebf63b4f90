// Identities on random operands, each failure reporting the seed.
#include "bigint_probe.h"
#include "random_operands.h"

#include <gtest/gtest.h>

namespace {

// "-42" gives "42" and "-0" gives "0", so comparing two such texts ignores the sign flag.
std::string magnitude_text(const std::string& text)
{
    return text[0] == '-' ? text.substr(1) : text;
}

bool is_zero_text(const std::string& text) { return magnitude_text(text) == "0"; }

}  // namespace

TEST(Identity, DivisionRebuildsTheDividend)
{
    RandomOperands rnd;
    for (int k = 0; k < 400; ++k) {
        const std::string at = rnd.signed_text(rnd.length(1, 120));
        const std::string bt = rnd.signed_text(rnd.length(1, 40));
        if (is_zero_text(bt))
            continue;
        SCOPED_TRACE(at + " / " + bt);
        const BigInt a = from_decimal(at), b = from_decimal(bt);
        BigInt q, r;
        q = a;
        // divide works in place: q goes in as the dividend and comes out as the quotient, while r
        // receives the remainder.
        ASSERT_TRUE(q.divide(b, r));
        // |r| < |b|, r carries a's flag, q's flag is clear for zero, else the xor.
        EXPECT_TRUE(b.greater_magnitude(r, false));
        // For -7 / 2, q is -3 and r is -1; for -6 / 2, r is a zero that still carries the flag.
        EXPECT_EQ(r.is_negative(), a.is_negative());
        // "-0" counts as zero too, so a zero quotient with its flag set fails the next check.
        const bool q_zero = decimal(q) == "0" || decimal(q) == "-0";
        EXPECT_EQ(q.is_negative(), !q_zero && a.is_negative() != b.is_negative());
        // q b + r = a, with r's sign taken into the sum.
        BigInt back;
        back = q;
        back *= b;
        back += r;
        EXPECT_EQ(magnitude_text(decimal(back)), magnitude_text(decimal(a)));
        // The second argument is the answer for equal magnitudes, so both calls hold only when
        // neither magnitude is greater.
        EXPECT_TRUE(back.greater_magnitude(a, true) && a.greater_magnitude(back, true));
        BigInt m;
        m = a;
        ASSERT_TRUE(m.modulo(b));
        // Equality includes the flag, so modulo must match divide's remainder in sign as well as
        // digits.
        EXPECT_TRUE(m == r);
    }
}

TEST(Identity, SumMinusOperandAndProductOverOperand)
{
    RandomOperands rnd(1);
    for (int k = 0; k < 400; ++k) {
        const std::string at = rnd.signed_text(rnd.length(1, 200));
        const std::string bt = rnd.signed_text(rnd.length(1, 200));
        SCOPED_TRACE(at + " , " + bt);
        const BigInt a = from_decimal(at), b = from_decimal(bt);
        BigInt x;
        x = a;
        x += b;
        x -= b;
        EXPECT_EQ(magnitude_text(decimal(x)), magnitude_text(decimal(a)));
        // Besides the zero divisor, a zero a is skipped: a quotient of zero has a clear flag and
        // could not equal "-0".
        if (is_zero_text(bt) || is_zero_text(at))
            continue;
        x = a;
        x *= b;
        BigInt r;
        ASSERT_TRUE(x.divide(b, r));
        EXPECT_TRUE(x == a);
        // The remainder takes the product's flag, so an exact division of a negative product
        // leaves "-0".
        EXPECT_EQ(magnitude_text(decimal(r)), "0");
    }
}

TEST(Identity, TextRoundTripsInBothBases)
{
    RandomOperands rnd(2);
    for (int k = 0; k < 200; ++k) {
        const BigInt x = from_decimal(rnd.signed_text(rnd.length(1, 150)));
        for (bool hex : {false, true}) {
            std::ostringstream out;
            x.print(out, hex);
            BigInt y;
            ASSERT_TRUE(y.parse(out.str(), hex)) << out.str();
            // A minus sign lost in either base fails here, since the flags are compared too.
            EXPECT_TRUE(y == x) << out.str();
        }
    }
}
