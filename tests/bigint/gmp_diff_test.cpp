// Differential test against GMP: every operation on random operands, the
// magnitudes compared with GMP's and the flags with the sign rules, which
// GMP (having one zero) does not know. FACTPOW_SEED changes the seed.
#include "bigint_probe.h"
#include "random_operands.h"
#include "isa.h"
#include "kernel_sets.h"
#include "transform/packed.h"
#include "tuning.h"
#include "words/small.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// A GMP integer from our decimal text ("-0" becomes 0).
class Mpz {
public:
    Mpz() { mpz_init(v_); }
    explicit Mpz(const std::string& text) : Mpz() { mpz_set_str(v_, text.c_str(), 10); }
    ~Mpz() { mpz_clear(v_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return v_; }
    mpz_srcptr get() const { return v_; }

    std::string magnitude(int base) const
    {
        mpz_t m;
        mpz_init(m);
        mpz_abs(m, v_);
        std::unique_ptr<char, void (*)(void*)> s(mpz_get_str(nullptr, base, m), std::free);
        mpz_clear(m);
        std::string t(s.get());
        for (char& c : t)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    }
    int sign() const { return mpz_sgn(v_); }

private:
    mpz_t v_;
};

std::string magnitude_of(const std::string& text) { return text[0] == '-' ? text.substr(1) : text; }

// Checks value and flag: the magnitude is GMP's, and a nonzero result has the
// flag of GMP's sign; `flag` is the flag the sign rules give.
void expect_value(const BigInt& got, const Mpz& want, bool flag, const std::string& what)
{
    EXPECT_EQ(magnitude_of(decimal(got)), want.magnitude(10)) << what;
    EXPECT_EQ(got.is_negative(), flag) << what << " (flag)";
    if (want.sign() != 0) {
        EXPECT_EQ(got.is_negative(), want.sign() < 0) << what << " (sign)";
    }
}

class Differential : public ::testing::Test {
protected:
    void SetUp() override { seed_ = test_seed(); }
    std::string trace() const { return "FACTPOW_SEED=" + std::to_string(seed_); }

    // An operand of about `high` digits at most: lengths spread over the
    // orders of magnitude, a fifth of them zeros of either sign.
    std::string operand(RandomOperands& rnd, std::size_t high)
    {
        const std::size_t pick = rnd.length(0, 9);
        if (pick == 0)
            return rnd.length(0, 1) == 0 ? "0" : "-0";
        std::size_t n = 1;
        const std::size_t decades = rnd.length(0, 5);
        for (std::size_t k = 0; k < decades; ++k)
            n *= 10;
        n = std::min(high, rnd.length(1, n));
        return rnd.signed_text(n);
    }

    std::uint64_t seed_ = 0;
};

}  // namespace

TEST_F(Differential, AdditionSubtractionAndComparison)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd;
    for (int k = 0; k < 600; ++k) {
        const std::string at = operand(rnd, 100000);
        // Half of the pairs share a length, so equal and near magnitudes occur.
        const std::string bt = k % 2 == 0 ? operand(rnd, 100000)
                                          : (rnd.length(0, 1) ? "-" : "") + magnitude_of(at);
        SCOPED_TRACE(at.substr(0, 40) + " , " + bt.substr(0, 40));
        const BigInt a = from_decimal(at), b = from_decimal(bt);
        const Mpz ma(at), mb(bt);
        const int cmp = mpz_cmpabs(ma.get(), mb.get());
        EXPECT_EQ(a.greater_magnitude(b, false), cmp > 0);
        EXPECT_EQ(a.greater_magnitude(b, true), cmp >= 0);
        EXPECT_EQ(a == b, cmp == 0 && a.is_negative() == b.is_negative());

        BigInt x;
        x = a;
        x += b;
        Mpz sum;
        mpz_add(sum.get(), ma.get(), mb.get());
        const bool sum_flag = a.is_negative() == b.is_negative() ? a.is_negative()
                              : cmp > 0                          ? a.is_negative()
                              : cmp == 0                         ? false
                                                                 : b.is_negative();
        expect_value(x, sum, sum_flag, "a + b");

        x = a;
        x -= b;
        Mpz difference;
        mpz_sub(difference.get(), ma.get(), mb.get());
        const bool same = cmp == 0 && a.is_negative() == b.is_negative();
        const bool difference_flag = same                                 ? false
                                     : a.is_negative() != b.is_negative() ? a.is_negative()
                                     : cmp > 0                            ? a.is_negative()
                                                                          : !a.is_negative();
        expect_value(x, difference, difference_flag, "a - b");
    }
}

namespace {

// a * b and a * a against GMP's products, flags by the sign rules.
void expect_product_and_square(const std::string& at, const std::string& bt)
{
    const BigInt a = from_decimal(at), b = from_decimal(bt);
    const Mpz ma(at), mb(bt);
    BigInt x;
    x = a;
    x *= b;
    Mpz p;
    mpz_mul(p.get(), ma.get(), mb.get());
    expect_value(x, p, a.is_negative() != b.is_negative(), "a * b");
    x = a;
    x *= x;
    mpz_mul(p.get(), ma.get(), ma.get());
    expect_value(x, p, false, "a * a");
}

}  // namespace

TEST_F(Differential, Multiplication)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(1);
    for (int k = 0; k < 250; ++k) {
        const std::string at = operand(rnd, 100000), bt = operand(rnd, 100000);
        SCOPED_TRACE(std::to_string(at.size()) + " x " + std::to_string(bt.size()));
        expect_product_and_square(at, bt);
    }
}

// Products and squares just past 2^10 to 2^16 word columns, the twisted
// pair of convolutions forced wherever it applies (transform/twisted.h), on
// every kernel set, against GMP: lengths spread over each span N to 1.5 N,
// with random operands of either sign and lengths.
TEST_F(Differential, TwistedTransformsOnEveryKernelSet)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(5);
    const Forced<int> twisted(bigint_detail::twisted_transforms, 2);
    for (const bigint_detail::Isa isa : kKernelSets) {
        if (!bigint_detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        for (int log = 10; log <= 16; log += 2) {
            // 6 digits a word: about 3 N digits an operand for N columns in all.
            const std::size_t n = 3 * (std::size_t{1} << log);
            const std::string at = rnd.signed_text(rnd.length(n + 3, n + n / 2)),
                              bt = rnd.signed_text(rnd.length(n, n + n / 2));
            SCOPED_TRACE(std::string(isa_name(isa)) + ", " + std::to_string(at.size()) + " x "
                         + std::to_string(bt.size()));
            expect_product_and_square(at, bt);
        }
    }
}

TEST_F(Differential, DivisionAndModulo)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(2);
    for (int k = 0; k < 500; ++k) {
        // A third of the divisors are long, up to the Newton path's lengths.
        const std::string bt = operand(rnd, k % 3 == 0 ? 20000 : 25);
        const std::string at = operand(rnd, 100000);
        SCOPED_TRACE(at.substr(0, 40) + " / " + bt.substr(0, 40));
        const BigInt a = from_decimal(at), b = from_decimal(bt);
        const Mpz ma(at), mb(bt);
        BigInt q, r, m;
        q = a;
        m = a;
        if (mb.sign() == 0) {
            r.assign(7);
            EXPECT_FALSE(q.divide(b, r));
            EXPECT_FALSE(m.modulo(b));
            EXPECT_TRUE(q == a);
            EXPECT_TRUE(m == a);
            EXPECT_EQ(decimal(r), "7");
            continue;
        }
        ASSERT_TRUE(q.divide(b, r));
        ASSERT_TRUE(m.modulo(b));
        Mpz mq, mr;
        mpz_tdiv_qr(mq.get(), mr.get(), ma.get(), mb.get());
        expect_value(q, mq, mq.sign() != 0 && a.is_negative() != b.is_negative(), "a / b");
        expect_value(r, mr, a.is_negative(), "a % b");
        expect_value(m, mr, a.is_negative(), "a mod b");
    }
}

namespace {

// Hexadecimal text of x checked against GMP's, and read back from lower
// case with leading zeros to the same value and flag.
void expect_hexadecimal(const BigInt& x, const Mpz& mx, const std::string& what)
{
    const std::string sign = x.is_negative() ? "-" : "";
    const std::string hex = hexadecimal(x);
    EXPECT_EQ(hex, sign + mx.magnitude(16)) << what;
    std::string lower = hex;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower.insert(x.is_negative() ? 1 : 0, "000");
    BigInt y;
    ASSERT_TRUE(y.parse(lower, true));
    EXPECT_TRUE(y == x) << what << ": " << lower.substr(0, 40);
}

}  // namespace

TEST_F(Differential, DecimalAndHexadecimalText)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(3);
    for (int k = 0; k < 300; ++k) {
        const std::string text = operand(rnd, k % 4 == 0 ? 100000 : 1500);
        const BigInt x = from_decimal(text);
        const Mpz mx(text);
        const std::string sign = x.is_negative() ? "-" : "";
        EXPECT_EQ(decimal(x), sign + mx.magnitude(10));
        EXPECT_EQ(x.to_string(), sign + mx.magnitude(10));
        expect_hexadecimal(x, mx, text.substr(0, 40));
        EXPECT_EQ(x.to_string(true), sign + mx.magnitude(16));
    }
}

// Leaves of a few digits, so that short values pass many splits, and the
// default leaves on every kernel set at lengths that reach the transforms.
TEST_F(Differential, HexadecimalTextThroughEverySplit)
{
    SCOPED_TRACE(trace());
    namespace detail = bigint_detail;
    RandomOperands rnd(4);
    for (const std::size_t leaf : {1, 5, 8, 64}) {
        Forced<std::size_t[3]> read(detail::hex_read_leaf, leaf), write(detail::hex_write_leaf, leaf);
        for (int k = 0; k < 40; ++k) {
            const std::string text = operand(rnd, 6000);
            expect_hexadecimal(from_decimal(text), Mpz(text), "leaf " + std::to_string(leaf));
        }
    }
    for (const detail::Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        const std::string text = rnd.signed_text(60000);
        expect_hexadecimal(from_decimal(text), Mpz(text), std::string("kernels ") + isa_name(isa));
    }
}

// A round trip of 10^6 decimal digits, in the optimised build only: it is
// long for the sanitizers.
TEST_F(Differential, HexadecimalRoundTripOfAMillionDigits)
{
#ifndef NDEBUG
    GTEST_SKIP() << "the optimised build runs it";
#endif
    SCOPED_TRACE(trace());
    RandomOperands rnd(5);
    const std::string text = rnd.digits(1000000);
    expect_hexadecimal(from_decimal(text), Mpz(text), "10^6 digits");
}

// The longest single transform the primes allow, 2^23 points: operands of
// 5 (2^22 - 1) digits, five digits a word, 2^23 - 3 word columns. Its
// product is checked against residues (Horner's rule on the digits, modulo
// two primes), a result independent of every product path; GMP's own
// product and its decimal text would take far longer at this length.
TEST(LongestTransform, ProductAgreesWithResidues)
{
    __extension__ typedef unsigned __int128 Wide;
    const std::size_t n = 5 * ((std::size_t{1} << 22) - 1);
    ASSERT_EQ(bigint_detail::packed_word_digits(n), 5);
    RandomOperands rnd(40);
    const std::string a = rnd.digits(n), b = rnd.digits(n);
    BigInt x = from_decimal(a), y = from_decimal(b);
    x *= y;
    const std::vector<std::int32_t> product = cells(x);
    for (const std::uint64_t q : {(std::uint64_t{1} << 61) - 1, std::uint64_t{4294967291}}) {
        auto residue_of_text = [q](const std::string& s) {
            std::uint64_t r = 0;
            for (char c : s)
                r = static_cast<std::uint64_t>((static_cast<Wide>(r) * 10 + (c - '0')) % q);
            return r;
        };
        std::uint64_t got = 0;
        for (std::size_t i = product.size(); i-- > 0;)
            got = static_cast<std::uint64_t>((static_cast<Wide>(got) * 10 + product[i]) % q);
        const std::uint64_t want = static_cast<std::uint64_t>(
            static_cast<Wide>(residue_of_text(a)) * residue_of_text(b) % q);
        EXPECT_EQ(got, want) << "modulo " << q;
    }
    EXPECT_GE(product.size(), 2 * n - 1);
    EXPECT_LE(product.size(), 2 * n);
}

namespace {

// a / b against GMP's truncating division, flags by the sign rules.
void expect_division(const std::string& at, const std::string& bt)
{
    const BigInt a = from_decimal(at), b = from_decimal(bt);
    const Mpz ma(at), mb(bt);
    BigInt q, r;
    q = a;
    ASSERT_TRUE(q.divide(b, r));
    Mpz mq, mr;
    mpz_tdiv_qr(mq.get(), mr.get(), ma.get(), mb.get());
    expect_value(q, mq, mq.sign() != 0 && a.is_negative() != b.is_negative(), "a / b");
    expect_value(r, mr, a.is_negative(), "a % b");
}

}  // namespace

// Each long-division path on every kernel set at random lengths on both
// sides of the Newton threshold and of twice the divisor (the blocks), with
// quotients far shorter than the divisor (found from the top cells).
TEST_F(Differential, LongDivisionPathsOnEveryKernelSet)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(5);
    namespace detail = bigint_detail;
    using detail::Isa;
    std::size_t defaults[3];
    std::copy(std::begin(detail::newton_division_threshold), std::end(detail::newton_division_threshold), defaults);
    for (Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        const std::size_t threshold = defaults[static_cast<int>(isa)];
        // The schoolbook on words of 18 digits (where the build has 128-bit
        // products) and of nine, alone and under Newton's path.
        for (const bool wide : {true, false}) {
            Forced<bool> words(detail::wide_division_words, wide);
            for (const std::size_t newton_from : {std::size_t{10}, threshold, ~std::size_t{0}}) {
                Forced<std::size_t[3]> newton(detail::newton_division_threshold, newton_from);
                for (int k = 0; k < 12; ++k) {
                    const std::size_t m = rnd.length(k < 6 ? 20 : threshold / 2, 2 * threshold);
                    const std::size_t n = k % 3 == 0 ? rnd.length(m, m + 30) : rnd.length(m, 5 * m);
                    const std::string at = rnd.signed_text(n), bt = rnd.signed_text(m);
                    SCOPED_TRACE(std::to_string(n) + " by " + std::to_string(m) + " digits, Newton from "
                                 + std::to_string(newton_from) + ", kernels " + isa_name(isa)
                                 + (wide ? ", 18-digit words" : ", nine-digit words"));
                    expect_division(at, bt);
                }
            }
            // Dividends of 64 divisors and more, where Newton's path is
            // taken from newton_long_dividend_cells whatever the threshold.
            const std::size_t long_from = detail::newton_long_dividend_cells;
            for (const std::size_t m : {long_from - 1, long_from}) {
                SCOPED_TRACE(std::to_string(64 * m) + " by " + std::to_string(m) + " digits");
                expect_division(rnd.signed_text(64 * m), rnd.signed_text(m));
            }
        }
    }
}

// 2 10^6 digits by 10^6, the longest division the tests make: the Newton
// path with its transforms at full length.
TEST_F(Differential, TwoMillionDigitsByOneMillion)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(6);
    expect_division(rnd.digits(2000000), "-" + rnd.digits(1000000));
}

// Addition, subtraction, comparison and modulo by divisors of up to 64 bits
// on every kernel set, at lengths across the kernels' steps (16 to 64 cells)
// and the remainder's blocks (2,048 cells), with runs of 0 and 9.
TEST_F(Differential, LinearOperationsOnEveryKernelSet)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(6);
    namespace detail = bigint_detail;
    using detail::Isa;
    for (Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        for (int k = 0; k < 40; ++k) {
            const std::size_t n = rnd.length(1, k % 4 == 0 ? 9000 : 300);
            const std::string at = rnd.signed_text(n);
            const std::string bt = k % 2 == 0 ? rnd.signed_text(rnd.length(1, n + 40))
                                              : (k % 3 ? "-" : "") + magnitude_of(at);
            SCOPED_TRACE(std::to_string(n) + " digits, kernels " + isa_name(isa));
            const BigInt a = from_decimal(at), b = from_decimal(bt);
            const Mpz ma(at), mb(bt);
            const int cmp = mpz_cmpabs(ma.get(), mb.get());
            EXPECT_EQ(a.greater_magnitude(b, false), cmp > 0);
            EXPECT_EQ(b.greater_magnitude(a, false), cmp < 0);
            // The flag of a zero result is the signed layer's, the same on
            // every kernel set and checked in AdditionSubtractionAndComparison.
            auto sign_of = [](const BigInt& x, const Mpz& want) {
                return want.sign() == 0 ? x.is_negative() : want.sign() < 0;
            };
            BigInt x;
            x = a;
            x += b;
            Mpz want;
            mpz_add(want.get(), ma.get(), mb.get());
            expect_value(x, want, sign_of(x, want), "a + b");
            x = a;
            x -= b;
            mpz_sub(want.get(), ma.get(), mb.get());
            expect_value(x, want, sign_of(x, want), "a - b");
            const std::string dt = rnd.digits(rnd.length(1, 20));
            const BigInt d = from_decimal(dt);
            const Mpz md(dt);
            if (md.sign() == 0)
                continue;
            x = a;
            ASSERT_TRUE(x.modulo(d));
            mpz_tdiv_r(want.get(), ma.get(), md.get());
            expect_value(x, want, a.is_negative(), "a mod " + dt);
        }
    }
}

namespace {

// An operand of n digits or a zero, of either sign: a sixth each zero, all
// nines and a power of ten, the rest random digits.
std::string edge_operand(RandomOperands& rnd, std::size_t n)
{
    const std::size_t kind = rnd.length(0, 5);
    const std::string sign = rnd.length(0, 1) == 1 ? "-" : "";
    if (kind == 0)
        return sign + "0";
    if (kind == 1)
        return sign + std::string(n, '9');
    if (kind == 2)
        return sign + "1" + std::string(n - 1, '0');
    return sign + rnd.digits(n);
}

// Every result of the signed and magnitude operations, the value operators
// and the comparisons on a and b, as decimal text ("-" for a set flag, so the
// negative zero shows) or as the bool answered; the receiver as its own
// operand too.
std::vector<std::string> outcomes(const BigInt& a, const BigInt& b)
{
    std::vector<std::string> out;
    auto note = [&](const BigInt& x) { out.push_back(decimal(x)); };
    auto answer = [&](bool v) { out.push_back(v ? "true" : "false"); };
    using Step = void (*)(BigInt&, const BigInt&);
    const Step steps[] = {
        [](BigInt& x, const BigInt& y) { x += y; },
        [](BigInt& x, const BigInt& y) { x -= y; },
        [](BigInt& x, const BigInt& y) { x *= y; },
        [](BigInt& x, const BigInt&) { x += x; },
        [](BigInt& x, const BigInt&) { x -= x; },
        [](BigInt& x, const BigInt&) { x *= x; },
        [](BigInt& x, const BigInt& y) { x.add_magnitude(y); },
    };
    BigInt x;
    for (Step step : steps) {
        x = a;
        step(x, b);
        note(x);
    }
    x = a;
    answer(x.subtract_magnitude(b));
    note(x);
    note(a + b);
    note(a - b);
    note(a * b);
    answer(a.greater_magnitude(b, false));
    answer(a.greater_magnitude(b, true));
    answer(a == b);
    answer(a < b);
    answer(b < a);
    return out;
}

// outcomes of a and b (b of a's magnitude when same_magnitude, its flag at
// random) with machine words on and off alike, and the sums, the difference
// and the order against GMP.
void expect_short_outcomes(RandomOperands& rnd, const std::string& at, const std::string& other,
                           bool same_magnitude)
{
    const std::string bt =
        same_magnitude ? (rnd.length(0, 1) == 1 ? "-" : "") + magnitude_of(at) : other;
    SCOPED_TRACE(at + " , " + bt);
    const BigInt a = from_decimal(at), b = from_decimal(bt);
    const std::vector<std::string> words = outcomes(a, b);
    std::vector<std::string> reference;
    {
        Forced off(bigint_detail::machine_words, false);
        reference = outcomes(a, b);
    }
    ASSERT_EQ(words, reference);
    const Mpz ma(at), mb(bt);
    Mpz want;
    mpz_add(want.get(), ma.get(), mb.get());
    EXPECT_EQ(magnitude_of(words[0]), want.magnitude(10)) << "a += b";
    EXPECT_EQ(magnitude_of(words[9]), want.magnitude(10)) << "a + b";
    mpz_sub(want.get(), ma.get(), mb.get());
    EXPECT_EQ(magnitude_of(words[1]), want.magnitude(10)) << "a -= b";
    EXPECT_EQ(magnitude_of(words[10]), want.magnitude(10)) << "a - b";
    mpz_mul(want.get(), ma.get(), mb.get());
    EXPECT_EQ(magnitude_of(words[2]), want.magnitude(10)) << "a * b";
    EXPECT_EQ(words[15], mpz_cmp(ma.get(), mb.get()) < 0 || (at == "-0" && bt == "0") ? "true"
                                                                                     : "false")
        << "a < b";
}

}  // namespace

// The machine-word paths and the inline cells against the cell paths
// (machine_words off) and GMP, for every pair of lengths around their
// thresholds: 18 to 20 cells (one word, and sums of two 19-cell words that
// pass 2^64), 7 to 9 and 16 to 17 (words of eight digits), 31 to 33 (the
// short sums' first AVX2 step), 47 to 49, 63 to 65 (the inline cells and the
// short sums' bound on AVX2, 32 on the SSE2 and portable sets), 103 to 105
// (the short products); all signs, both zeros, all nines and powers of ten
// among the operands, on every kernel set.
TEST_F(Differential, ShortOperandsAgainstTheCellPaths)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(7);
    const std::size_t lengths[] = {1,  2,  7,  8,  9,  16, 17, 18, 19, 20,  24,  25,  31,
                                   32, 33, 47, 48, 49, 56, 63, 64, 65, 103, 104, 105};
    auto text = [&](std::size_t n) { return edge_operand(rnd, n); };
    for (bigint_detail::Isa isa : kKernelSets) {
        if (!bigint_detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        SCOPED_TRACE(isa_name(isa));
        for (std::size_t n : lengths)
            for (std::size_t m : lengths)
                for (int k = 0; k < 3; ++k) {
                    // Every third pair shares a magnitude, flags apart or not.
                    const std::string at = text(n);
                    expect_short_outcomes(rnd, at, k == 2 ? std::string() : text(m), k == 2);
                }
    }
}

namespace {

// The value of a * b, a *= b, a *= a and x = x * x, each with its flag ("-"
// shows the negative zero of the in-place product).
std::vector<std::string> products_of(const BigInt& a, const BigInt& b)
{
    BigInt in_place = a, square = a, aliased = a;
    in_place *= b;
    square *= square;
    aliased = aliased * aliased;
    return {decimal(a * b), decimal(in_place), decimal(square), decimal(aliased)};
}

// For every pair of lengths, products_of with machine words on against the
// cell paths (machine_words off) and a * b and a * a against GMP; all signs,
// both zeros, all nines and powers of ten among the operands.
void expect_products_as_the_cell_paths(RandomOperands& rnd, const std::vector<std::size_t>& lengths)
{
    for (std::size_t n : lengths)
        for (std::size_t m : lengths) {
            const std::string at = edge_operand(rnd, n), bt = edge_operand(rnd, m);
            SCOPED_TRACE(at.substr(0, 40) + " , " + bt.substr(0, 40) + " (" + std::to_string(n)
                         + " x " + std::to_string(m) + " digits)");
            const BigInt a = from_decimal(at), b = from_decimal(bt);
            const std::vector<std::string> words = products_of(a, b);
            std::vector<std::string> cells;
            {
                Forced off(bigint_detail::machine_words, false);
                cells = products_of(a, b);
            }
            ASSERT_EQ(words, cells);
            const Mpz ma(at), mb(bt);
            Mpz want;
            mpz_mul(want.get(), ma.get(), mb.get());
            EXPECT_EQ(magnitude_of(words[0]), want.magnitude(10)) << "a * b";
            mpz_mul(want.get(), ma.get(), ma.get());
            EXPECT_EQ(magnitude_of(words[2]), want.magnitude(10)) << "a * a";
        }
}

}  // namespace

// Products through 16-digit machine words (words/small.h, the vector
// kernels' path off) at lengths on both sides of each of their bounds: one
// 128-bit product (19-cell operands, 34-cell products), two words a side
// (32-cell operands, 48-cell products), three and four words a side (48 and
// 64 cells), words of 16 digits (16 and 32 cells), the inline cells (48),
// small_product_cells at its default and raised to the build's most. The
// lengths up to 113 on every kernel set (fixed-width columns of up to seven
// words a side): the vector sets read and write the one- and two-word
// products with AVX2 on x86-64, and read the three- and four-word ones
// (operands of up to 64 cells) so.
TEST_F(Differential, ProductsThroughMachineWordsAgainstTheCellPaths)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(13);
    Forced columns(bigint_detail::vector_product_cells, std::size_t{1} << 40);
    for (const bigint_detail::Isa isa : kKernelSets) {
        if (!bigint_detail::isa_available(isa))
            continue;
        SCOPED_TRACE(std::string("kernels ") + isa_name(isa));
        ForcedIsa forced(isa);
        expect_products_as_the_cell_paths(
            rnd, {1, 2, 8, 9, 15, 16, 17, 18, 19, 20, 24, 25, 31, 32, 33, 40, 47, 48, 49, 63, 64, 65, 72, 81, 96, 97,
                  112, 113});
    }
    const std::size_t t = bigint_detail::small_product_cells;
    expect_products_as_the_cell_paths(rnd, {1, 16, 17, 32, 33, 47, 48, 49, 63, 64, 65, t - 1, t, t + 1});
    const std::size_t most = bigint_detail::words::kSmallProductCells;
    Forced raised(bigint_detail::small_product_cells, most);
    expect_products_as_the_cell_paths(rnd, {1, 17, most - 1, most, most + 1});
}

// Products through the vector kernels' words of eight digits (words/small.h)
// on every kernel set (the portable one's are SSE2 on x86-64; elsewhere it
// has none, and the same lengths take the 16-digit columns or the words
// schoolbook), the longer
// operand on both sides of vector_product_cells and vector_product_limit and
// of that limit raised to the build's most, the shorter one word of eight
// digits to as long, and both sides of 81 to 112 cells a side (the 16-digit
// columns); squares and x = x * x among them (products_of).
TEST_F(Differential, ProductsThroughTheVectorKernelsAgainstTheCellPaths)
{
    SCOPED_TRACE(trace());
    RandomOperands rnd(17);
    namespace detail = bigint_detail;
    const std::size_t low = detail::vector_product_cells, high = detail::vector_product_limit;
    for (const detail::Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        SCOPED_TRACE(std::string("kernels ") + isa_name(isa));
        ForcedIsa forced(isa);
        expect_products_as_the_cell_paths(
            rnd, {1, 8, 9, 40, 80, 81, low - 1, low, low + 1, 112, 113, 257, high - 1, high, high + 1});
        const std::size_t most = detail::words::kVectorProductCells;
        Forced raised(detail::vector_product_limit, most);
        expect_products_as_the_cell_paths(rnd, {3, 100, most - 1, most, most + 1});
    }
}
