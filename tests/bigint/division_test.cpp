// The long-division paths for divisors past 64 bits (division/), each on
// every kernel set, against the per-digit long division (division/reference.cpp) and
// against quotients and remainders known by construction, including the cases where each path's
// rarest correction is taken.
#include "bigint_probe.h"
#include "division/division.h"
#include "isa.h"
#include "kernel_sets.h"
#include "random_operands.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

namespace detail = bigint_detail;
using detail::Isa;
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// One way of dividing, for one scope: the packed paths on or off, the Newton
// path's threshold (for every kernel set), the kernel set, the
// schoolbook's word (18 digits where the build has 128-bit products, or nine),
// the shortest quotient for which two-word divisors take their reciprocal, and
// the divisor words from which the 18-digit schoolbook, and the nine-digit one
// with AVX2, delay their carries.
struct Way {
    const char* name;
    bool fast = true;
    std::size_t newton_from = kNever;
    Isa isa = Isa::scalar;
    bool wide = true;
    std::size_t two_word_reciprocal_from = detail::two_word_reciprocal_words;
    std::size_t delayed_from = detail::delayed_carries_words;
    std::size_t nine_delayed_from = detail::nine_delayed_carries_words;
};

class ForcedWay {
public:
    explicit ForcedWay(const Way& w)
        : fast_(detail::fast_long_division, w.fast), wide_(detail::wide_division_words, w.wide),
          newton_(detail::newton_division_threshold, w.newton_from), isa_(w.isa),
          reciprocal_(detail::two_word_reciprocal_words, w.two_word_reciprocal_from),
          delayed_(detail::delayed_carries_words, w.delayed_from),
          nine_delayed_(detail::nine_delayed_carries_words, w.nine_delayed_from)
    {
    }

private:
    Forced<bool> fast_, wide_;
    Forced<std::size_t[3]> newton_;
    ForcedIsa isa_;
    Forced<std::size_t> reciprocal_;
    Forced<std::size_t> delayed_, nine_delayed_;
};

// Every path on every kernel set this processor runs: the schoolbook alone,
// Newton's from the shortest divisor the paths take, and the defaults.
std::vector<Way> fast_ways()
{
    std::vector<Way> ways;
    for (Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        ways.push_back({"schoolbook", true, kNever, isa});
        ways.push_back({"schoolbook, borrows word by word", true, kNever, isa, true,
                        detail::two_word_reciprocal_words, kNever});
        ways.push_back({"schoolbook, delayed carries from three words", true, kNever, isa, true,
                        detail::two_word_reciprocal_words, 3});
        ways.push_back({"schoolbook on nine-digit words", true, kNever, isa, false});
        ways.push_back({"nine-digit words, borrows word by word", true, kNever, isa, false,
                        detail::two_word_reciprocal_words, detail::delayed_carries_words, kNever});
        ways.push_back({"nine-digit words, delayed carries from three words", true, kNever, isa, false,
                        detail::two_word_reciprocal_words, detail::delayed_carries_words, 3});
        ways.push_back({"schoolbook, two-word reciprocal from one word", true, kNever, isa, true, 1});
        ways.push_back({"newton", true, detail::division::kMinDivisorCells, isa});
        ways.push_back({"default", true, detail::newton_division_threshold[static_cast<int>(isa)], isa});
    }
    return ways;
}

struct Result {
    BigInt q, r;
};

Result divided(const BigInt& a, const BigInt& b, const Way& way)
{
    ForcedWay forced(way);
    Result out;
    out.q = a;
    EXPECT_TRUE(out.q.divide(b, out.r));
    BigInt m;
    m = a;
    EXPECT_TRUE(m.modulo(b));
    EXPECT_TRUE(m == out.r) << way.name << ": modulo differs from divide's remainder";
    // The quotient alone, which the wide schoolbook forms without the
    // remainder's cells.
    const BigInt quotient = a / b;
    EXPECT_TRUE(quotient == out.q) << way.name << ": a / b differs from divide's quotient";
    BigInt x;
    x = a;
    x /= b;
    EXPECT_TRUE(x == out.q) << way.name << ": a /= b differs from divide's quotient";
    return out;
}

// Both results, flags included, of every fast way against the reference.
void expect_paths_agree(const BigInt& a, const BigInt& b)
{
    const Result want = divided(a, b, {"reference", false});
    for (const Way& way : fast_ways()) {
        SCOPED_TRACE(std::string(way.name) + " on " + isa_name(way.isa));
        const Result got = divided(a, b, way);
        EXPECT_TRUE(got.q == want.q) << decimal(got.q) << "\n vs " << decimal(want.q);
        EXPECT_TRUE(got.r == want.r) << decimal(got.r) << "\n vs " << decimal(want.r);
    }
}

std::string with_sign(const std::string& magnitude, bool minus)
{
    return minus ? "-" + magnitude : magnitude;
}

}  // namespace

// Random lengths on both sides of every length the paths turn on: the
// schoolbook's two-word divisors, Newton's exact reciprocal below 24 cells,
// its blocks at twice the divisor, the default threshold and its half for
// dividends of four times the divisor; every sign.
TEST(LongDivision, EveryPathAgreesWithTheReference)
{
    RandomOperands rnd;
    // The default threshold's edges would take the reference hours; the
    // choice is by length alone, so both sides of a smaller one stand for it.
    Forced<std::size_t[3]> smaller(detail::newton_division_threshold,
                                   std::min<std::size_t>(400, detail::newton_division_threshold[0]));
    const std::size_t threshold = detail::newton_division_threshold[static_cast<int>(detail::chosen_isa())];
    std::vector<std::size_t> divisor_lengths = {20, 21, 23, 24, 25, 27, 28, 30, 36, 37, 47, 48, 54, 55, 100, 144, 145, 162};
    for (std::size_t len : {threshold - 1, threshold, threshold / 2 - 1, threshold / 2})
        divisor_lengths.push_back(len);
    for (int k = 0; k < 6; ++k)
        divisor_lengths.push_back(rnd.length(20, 400));
    for (const std::size_t m : divisor_lengths) {
        const std::size_t lengths[] = {m, m + 1, rnd.length(m, 2 * m), 2 * m - 1, 2 * m, 2 * m + 1,
                                       4 * m - 1, 4 * m, rnd.length(2 * m, 5 * m)};
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            const std::string bt = with_sign(rnd.digits(m), i & 1);
            const std::string at = with_sign(rnd.digits(lengths[i]), i & 2);
            SCOPED_TRACE(std::to_string(lengths[i]) + " by " + std::to_string(m) + " digits");
            BigInt a = from_decimal(at), b = from_decimal(bt);
            if (!a.greater_magnitude(b, true))
                continue;  // equal lengths, smaller magnitude: the short case
            expect_paths_agree(a, b);
        }
    }
}

// The wide schoolbook reads each 18-cell word of an operand with masked
// loads where the operand's storage holds 16 cells from the word's start, and
// a cell at a time where it does not: every dividend length from 38 to 110
// cells (the last word whole or partial, inline and heap storage), each in
// storage of exactly its length and in storage twice as long, by divisors of
// one and two words and longer.
TEST(LongDivision, EveryDividendLengthWithStorageOfEveryRoom)
{
    RandomOperands rnd;
    auto stored = [](const std::string& text, std::size_t room) {
        const BigInt parsed = from_decimal(text);
        BigInt x = parsed;
        bigint_detail::Cells& d = BigIntProbe::digits(x);
        bigint_detail::Cells exact;
        exact.reserve(room);
        exact.assign(BigIntProbe::digits(parsed).begin(), BigIntProbe::digits(parsed).end());
        d.swap(exact);
        return x;
    };
    for (const std::size_t m : {20, 35, 36, 37, 50}) {
        for (std::size_t n = std::max<std::size_t>(m, 38); n <= 110; ++n) {
            const std::string at = with_sign(rnd.digits(n), n & 1), bt = with_sign(rnd.digits(m), n & 2);
            for (const std::size_t room : {n, 2 * n}) {
                SCOPED_TRACE(std::to_string(n) + " by " + std::to_string(m) + " digits in room for "
                             + std::to_string(room));
                const BigInt a = stored(at, room), b = stored(bt, room == n ? m : 2 * m);
                if (a.greater_magnitude(b, true))
                    expect_paths_agree(a, b);
            }
        }
    }
}

// Divisors one word past 64 bits and at the edges of words of nine and of
// 18 digits (the top word 1, normalized by the largest factor, or at least
// half the base, by none), a divisor
// equal to the dividend and one above it, and the divisor as the receiver.
TEST(LongDivision, DivisorsAtTheEdges)
{
    const std::string divisors[] = {
        "18446744073709551616",  // 2^64, the shortest that the short division leaves
        "18446744073709551617", "99999999999999999999", "100000000000000000000",
        "999999999999999999999999999", "1000000000000000000000000000",
        std::string(36, '9'), "1" + std::string(36, '0'), std::string(45, '9'),
        "1" + std::string(44, '0') + "1"};
    RandomOperands rnd;
    for (const std::string& bt : divisors) {
        SCOPED_TRACE(bt);
        const BigInt b = from_decimal(bt);
        for (const std::string& at : {bt, rnd.digits(bt.size() + 1), rnd.digits(3 * bt.size()),
                                      std::string(3 * bt.size(), '9')})
            expect_paths_agree(from_decimal(at), b);
        // b / b and b / (b + 1), the latter the short case.
        BigInt above;
        above = b;
        above += from_int(1);
        expect_paths_agree(above, b);
        for (const Way& way : fast_ways()) {
            ForcedWay forced(way);
            BigInt x = from_decimal("-" + bt), r;
            ASSERT_TRUE(x.divide(x, r));
            EXPECT_EQ(decimal(x), "1");
            EXPECT_EQ(decimal(r), "-0");
            BigInt y;
            y = b;
            ASSERT_TRUE(y.divide(above, r));
            EXPECT_EQ(decimal(y), "0");
            EXPECT_TRUE(r == b);
        }
    }
}

// a = q b + r with q made of runs of nines and of zeros that end at the edges
// of the Newton path's blocks (multiples of the divisor's length) and of the
// schoolbook's words, and r = 0, 1 or b - 1: each path must give q and r.
// A zero or small remainder is where the schoolbook's last estimate falls one
// short and its final correction takes the divisor off once more.
TEST(LongDivision, KnownQuotientsWithNinesAndZerosAtBlockEdges)
{
    RandomOperands rnd(1);
    // Divisors of nines fill whole words of nine digits: a remainder just
    // above the divisor after the last estimate then needs the top word. A
    // divisor of three words of 18 digits, its top at least half the base
    // and its low word all nines, makes the estimate from the top words one
    // too large where a quotient word is zero and the remainder b - 1, so
    // that the multiple taken off is added back. Divisors of ten and twelve
    // words take the delayed carries by default, with batches of whole steps.
    for (const std::string& bt : {rnd.digits(20), rnd.digits(27), rnd.digits(30), rnd.digits(61),
                                  std::string(27, '9'), std::string(45, '9'),
                                  "7" + rnd.digits(35) + std::string(18, '9'), std::string(180, '9'),
                                  rnd.digits(200)}) {
        const std::size_t m = bt.size();
        const BigInt b = from_decimal(bt);
        BigInt b_less;
        b_less = b;
        b_less -= from_int(1);
        std::vector<std::string> quotients = {std::string(3 * m, '9'),
                                              "1" + std::string(3 * m - 1, '0'),
                                              std::string(m, '9') + std::string(m, '0') + std::string(m, '9')};
        std::string edges(4 * m + 5, '0');  // nines just below each block edge
        edges[0] = '7';
        for (std::size_t e = m; e < edges.size(); e += m)
            for (std::size_t i = 1; i <= 3; ++i)
                edges[edges.size() - e + i - 1] = '9';
        quotients.push_back(edges);
        for (const std::string& qt : quotients) {
            for (int rk = 0; rk < 3; ++rk) {
                for (bool minus : {false, true}) {
                    const BigInt q = from_decimal(qt);
                    BigInt r;
                    if (rk == 2)
                        r = b_less;
                    else
                        r.assign(rk);
                    BigInt a;
                    a = q;
                    a *= b;
                    a += r;
                    if (minus)
                        a -= a, a -= q, a *= b, a -= r;  // -(q b + r)
                    SCOPED_TRACE(std::to_string(m) + " digits, q " + qt.substr(0, 12) + "..., r " + decimal(r));
                    for (const Way& way : fast_ways()) {
                        SCOPED_TRACE(std::string(way.name) + " on " + isa_name(way.isa));
                        const Result got = divided(a, b, way);
                        EXPECT_EQ(decimal(got.q), with_sign(qt, minus));
                        EXPECT_EQ(decimal(got.r), with_sign(decimal(r), minus));
                    }
                }
            }
        }
    }
}

// The reciprocal is within a few units of floor(10^(2n) / b), so each
// block's quotient estimate needs only a few corrections; a reciprocal that
// is far off would give right results slowly.
TEST(LongDivision, NewtonEstimatesNeedFewCorrections)
{
    RandomOperands rnd(2);
    ForcedWay forced({"newton", true, detail::division::kMinDivisorCells, detail::chosen_isa()});
    for (int k = 0; k < 20; ++k) {
        const std::size_t m = rnd.length(24, 3000);
        const std::size_t n = rnd.length(m, 6 * m);
        const std::string bt = k % 4 == 0 ? std::string(m, '9') : rnd.digits(m);
        const BigInt a = from_decimal(rnd.digits(n)), b = from_decimal(bt);
        BigInt q, r;
        q = a;
        detail::division::newton_corrections = 0;
        ASSERT_TRUE(q.divide(b, r));
        const std::size_t blocks = n / m + 1;
        EXPECT_LE(detail::division::newton_corrections.load(), 8 * blocks) << n << " by " << m;
    }
}

namespace {

// a = q b + r built from its parts, |r| < |b|, the flags of a on q and r.
BigInt composed(const BigInt& q, const BigInt& b, const BigInt& r)
{
    BigInt a;
    a = q;
    a *= b;
    a += r;
    return a;
}

std::string less_one(const BigInt& b)
{
    BigInt x;
    x = b;
    x -= from_int(1);
    return decimal(x);
}

// divide and modulo of q b + r by b give q and r on way, for both signs of
// the dividend.
void expect_known(const std::string& qt, const BigInt& b, const std::string& rt, const Way& way)
{
    if (qt == "0")
        return;  // the short case, not the path under test
    for (bool minus : {false, true}) {
        const BigInt q = from_decimal(with_sign(qt, minus));
        const BigInt signed_r = from_decimal(with_sign(rt, minus));
        const Result got = divided(composed(q, b, signed_r), b, way);
        EXPECT_EQ(decimal(got.q), decimal(q)) << way.name;
        EXPECT_EQ(decimal(got.r), with_sign(rt, minus)) << way.name;
    }
}

}  // namespace

// Divisors of 36 digits from 5 10^35 on fill two words of 18 digits with a
// top word of at least half the base, so they take the two-word step (or,
// for short quotients, Algorithm D's) with no normalizing factor. A remainder that is a multiple of 10^18 leaves that
// step's last split with a low word of exactly zero, where the reciprocal's
// estimate of the high word may fall one short and must be corrected.
TEST(LongDivision, TwoWordStepSplitsARemainderWithAZeroLowWord)
{
    RandomOperands rnd(3);
    const Way wide{"schoolbook", true, kNever, detail::chosen_isa()};
    for (const std::string& bt : {"5" + std::string(35, '0'), "5" + rnd.digits(35), std::string(36, '9'),
                                  "7" + rnd.digits(35), "9" + std::string(17, '9') + std::string(18, '0')}) {
        SCOPED_TRACE(bt);
        const BigInt b = from_decimal(bt);
        for (const std::string& rt : {std::string("0"), "1" + std::string(18, '0'),
                                      "4" + std::string(35, '0'), rnd.digits(17) + std::string(18, '0')}) {
            if (!b.greater_magnitude(from_decimal(rt), false))
                continue;
            for (std::size_t n : {2, 18, 19, 40, 200, 400}) {
                for (std::size_t from : {std::size_t{0}, kNever}) {  // the reciprocal's step, then Algorithm D's
                    Forced<std::size_t> step(detail::two_word_reciprocal_words, from);
                    expect_known(rnd.digits(n), b, rt, wide);
                }
            }
        }
    }
}

// The wide schoolbook writes quotients of 16 words or more as blocks of four
// words cut into nine of eight digits, the top block padded with zero words:
// quotients of 14 to 28 words (every count of words in the top block, on
// both sides of 16 and of the two-word reciprocal's default start) and of
// 300, whose top word has one digit or 18, random, all nines or a power of
// ten (zero words and zero groups), by divisors of two words (with and
// without a normalizing factor, the reciprocal from its default start and
// from one word) and of three.
TEST(LongDivision, QuotientWordsWrittenInBlocksOfFour)
{
    RandomOperands rnd(5);
    const Isa isa = detail::chosen_isa();
    const Way ways[] = {{"schoolbook", true, kNever, isa},
                        {"two-word reciprocal from one word", true, kNever, isa, true, 1}};
    for (const std::string& bt : {"7" + rnd.digits(29), "5" + rnd.digits(35), "1" + rnd.digits(40)}) {
        const BigInt b = from_decimal(bt);
        for (std::size_t words : {14, 15, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 300}) {
            for (const std::size_t digits : {18 * words - 17, 18 * words}) {
                for (const std::string& qt : {rnd.digits(digits), std::string(digits, '9'),
                                              "1" + std::string(digits - 1, '0')}) {
                    SCOPED_TRACE(std::to_string(digits) + "-digit quotient by " + bt);
                    for (const Way& way : ways)
                        expect_known(qt, b, rnd.digits(bt.size() - 1), way);
                }
            }
        }
    }
}

// The estimate from the top three words of the window exceeds the
// quotient's word when the divisor's lower words are large: for b = V B^k +
// (B^k - 1), V its top two words of nine digits (normalized, no factor), and
// a = Q V B^k + r with r < B^k, the top words of a give Q exactly while a /
// b is just below Q, so the subtraction goes below zero and the nine-digit
// schoolbook must add b back once.
TEST(LongDivision, NineDigitSchoolbookAddsTheDivisorBack)
{
    RandomOperands rnd(4);
    for (std::size_t k : {1, 2, 5}) {
        const std::string top = "7" + rnd.digits(17);
        const BigInt b = from_decimal(top + std::string(9 * k, '9'));
        const BigInt truncated = from_decimal(top + std::string(9 * k, '0'));
        const BigInt low = from_decimal(std::string(9 * k, '9'));
        for (const std::string& qt : {std::string("5"), "5" + rnd.digits(8), "5" + rnd.digits(19)}) {
            SCOPED_TRACE(qt + " times " + decimal(truncated) + ", by " + decimal(b));
            for (const BigInt& r : {from_int(0), low})
                expect_paths_agree(composed(from_decimal(qt), truncated, r), b);
        }
    }
}

// The nine-digit schoolbook's vector normalization can leave a word of B or
// B + 1, where a product's split comes out one low just below a word whose
// own split leaves B - 1 (about one word in 10^9); a pass then carries it up.
// With the factor 333333333 (a top word of 2), the words 0, 999999997,
// 999999996 from word 1 upwards do that: in the dividend, at lengths that
// leave zero to three words past the vector steps, and in the divisor.
TEST(LongDivision, NineDigitNormalizationCarriesAWordOfB)
{
    RandomOperands rnd(6);
    const std::string crafted = "999999996999999997000000000";  // words 3, 2 and 1
    const BigInt three_words = from_decimal("2" + rnd.digits(18));
    for (std::size_t above = 1; above <= 5; ++above) {
        const std::string at = "7" + rnd.digits(9 * above - 1) + crafted + rnd.digits(9);
        SCOPED_TRACE(at);
        expect_paths_agree(from_decimal(at), three_words);
    }
    const BigInt five_words = from_decimal("2" + crafted + rnd.digits(9));
    expect_paths_agree(from_decimal("7" + rnd.digits(100)), five_words);
}

// A quotient much shorter than the divisor is found from the top cells alone
// (l + 2 cells of the divisor for l of the quotient) and then settled: the
// estimate may be one too large, and the decrement of a quotient 10^l - 1
// found as 10^l must drop its top cell; the settled remainder's additions
// carry where a cell sum is exactly 10. Quotients of 1 to 12 cells (8 is the
// shortest whose top cells take the long-division paths themselves) on the
// Newton path, with words of 18 digits and of nine, against the reference
// and against known parts.
TEST(LongDivision, ShortQuotientsFromTheTopCells)
{
    RandomOperands rnd(5);
    std::vector<Way> ways;
    for (bool wide : {true, false})
        ways.push_back({wide ? "newton" : "newton, nine-digit words", true,
                        detail::division::kMinDivisorCells, detail::chosen_isa(), wide});
    for (std::size_t m : {30, 64, 150}) {
        const BigInt b = from_decimal(rnd.digits(m));
        for (std::size_t l = 1; l <= 12; ++l) {
            SCOPED_TRACE(std::to_string(l) + "-cell quotient by " + std::to_string(m) + " digits");
            for (const std::string& qt : {std::string(l, '9'), std::string(l - 1, '9') + "8",
                                          "1" + std::string(l - 1, '0'), rnd.digits(l)})
                for (const std::string& rt : {std::string("0"), less_one(b)})
                    for (const Way& way : ways)
                        expect_known(qt, b, rt, way);
            expect_paths_agree(from_decimal(rnd.digits(m + l - 1)), b);
        }
    }
}

// The reciprocal is found at half length, ceil(n / 2) + 2 cells, down to the
// exact one below 24 cells, and corrected by one Newton step at each level;
// a wrong half length or step leaves right results after many corrections.
// Divisors of the lengths where the depth of that recursion changes, and of
// one less, each with a dividend of one block and of several.
TEST(LongDivision, NewtonReciprocalAtEveryDepthNeedsFewCorrections)
{
    RandomOperands rnd(6);
    ForcedWay forced({"newton", true, detail::division::kMinDivisorCells, detail::chosen_isa()});
    for (std::size_t m : {23, 24, 25, 26, 27, 41, 42, 43, 44, 45, 77, 78, 79, 80, 81, 150, 151, 301}) {
        for (std::size_t n : {2 * m - 1, 7 * m + 3}) {
            const BigInt a = from_decimal(rnd.digits(n)), b = from_decimal(rnd.digits(m));
            BigInt q, r;
            q = a;
            detail::division::newton_corrections = 0;
            ASSERT_TRUE(q.divide(b, r));
            const std::size_t corrections = detail::division::newton_corrections;
            EXPECT_LE(corrections, 8 * (n / m + 1)) << n << " by " << m << " digits";
            BigInt back = composed(q, b, r);
            EXPECT_TRUE(back == a) << n << " by " << m << " digits";
        }
    }
}

namespace {

std::string text_of(const detail::Cells& c)
{
    std::string t;
    for (std::size_t i = c.size(); i-- > 0;)
        t += static_cast<char>('0' + c[i]);
    return t;
}

detail::Cells random_cells(RandomOperands& rnd, std::size_t n)
{
    const std::string t = rnd.digits(n);
    detail::Cells c;
    c.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        c[i] = t[n - 1 - i] - '0';
    return c;
}

}  // namespace

// The Newton path's residues modulo M = 10^N - 1 hold long runs of zeros and
// nines, which their passes step over several cells at a time: w - 10^s
// borrowing through a run of zeros of every length from s up (wrapping past
// the top where it reaches it), and the signed value read from a residue
// whose top run of zeros or nines has every length.
TEST(LongDivision, ResiduePassesOverRunsOfZerosAndNines)
{
    namespace dv = detail::division;
    RandomOperands rnd(7);
    for (const std::size_t n : {9, 16, 17, 40}) {
        const BigInt m = from_decimal(std::string(n, '9'));
        for (std::size_t run = 0; run <= n; ++run) {
            for (const std::size_t from : {std::size_t{0}, n / 3, n - 1}) {
                SCOPED_TRACE(std::to_string(n) + " cells, " + std::to_string(run) + " zeros from " +
                             std::to_string(from));
                detail::Cells w = random_cells(rnd, n);
                std::fill(w.begin() + static_cast<std::ptrdiff_t>(from),
                          w.begin() + static_cast<std::ptrdiff_t>(std::min(n, from + run)), 0);
                const BigInt before = from_decimal(text_of(w));
                dv::residue_minus_power(w, from + n * (run % 2));  // s and s + N alike
                ASSERT_EQ(w.size(), n);
                const BigInt after = from_decimal(text_of(w));
                EXPECT_TRUE((after + from_decimal("1" + std::string(from, '0'))) % m == before % m)
                    << text_of(w);
            }
        }
        for (const std::int32_t top : {0, 9}) {
            for (std::size_t run = 1; run <= n; ++run) {
                SCOPED_TRACE(std::to_string(n) + " cells, top run of " + std::to_string(run) + " " +
                             std::to_string(top) + "s");
                detail::Cells w = random_cells(rnd, n);
                std::fill(w.begin() + static_cast<std::ptrdiff_t>(n - run), w.end(), top);
                const BigInt before = from_decimal(text_of(w));
                const BigInt want = top == 0 ? before : before - m;
                const bool negative = dv::signed_residue(w);
                EXPECT_TRUE(w.size() == 1 || w[w.size() - 1] != 0) << "normal form";
                EXPECT_EQ((negative ? "-" : "") + text_of(w), decimal(want));
            }
        }
    }
}
