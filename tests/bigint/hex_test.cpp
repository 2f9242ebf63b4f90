// Hexadecimal text: what parse accepts and refuses, the printed form, and
// the divide-and-conquer conversions against the per-digit methods.
#include "bigint_probe.h"
#include "forced.h"
#include "hex/hex_text.h"
#include "kernel_sets.h"
#include "random_operands.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

TEST(HexParse, AcceptsMixedCaseAndLeadingZeros)
{
    const struct {
        const char *text, *value;
    } cases[] = {
        {"ff", "255"},
        {"FF", "255"},
        {"fF", "255"},
        {"-ff", "-255"},
        {"0", "0"},
        {"-0", "-0"},
        {"000F", "15"},
        {"7fffffff", "2147483647"},
        {"DeadBeef", "3735928559"},
        {"10000000000000000", "18446744073709551616"},
    };
    for (const auto& c : cases) {
        BigInt x;
        ASSERT_TRUE(x.parse(c.text, true)) << c.text;
        EXPECT_EQ(decimal(x), c.value) << c.text;
    }
}

TEST(HexParse, RefusedTextLeavesTheValueAsItWas)
{
    for (const char* text : {"", "-", "0x1F", "g", "1.5", "+1", "1-", " 1", "1 ", "\xc1", "--1"}) {
        BigInt x = from_int(77);
        EXPECT_FALSE(x.parse(text, true)) << text;
        EXPECT_EQ(decimal(x), "77");
    }
}

TEST(HexPrint, UpperCaseWithoutLeadingZeros)
{
    const struct {
        const char *value, *text;
    } cases[] = {
        {"255", "FF"},     {"-255", "-FF"},      {"15", "F"},
        {"16", "10"},      {"4095", "FFF"},      {"16016", "3E90"},
        {"123456789", "75BCD15"},                {"1000000000000", "E8D4A51000"},
        {"0", "0"},        {"-0", "-0"},         {"-1", "-1"},
    };
    for (const auto& c : cases) {
        const BigInt x = from_decimal(c.value);
        EXPECT_EQ(hexadecimal(x), c.text) << c.value;
        EXPECT_EQ(decimal(x), c.value) << "printing must not change the value";
    }
}

TEST(HexPrint, LowerCaseReadsBackInUpperCase)
{
    BigInt x;
    ASSERT_TRUE(x.parse("-deadbeefcafe0123456789abcdef", true));
    EXPECT_EQ(hexadecimal(x), "-DEADBEEFCAFE0123456789ABCDEF");
}

// --- Divide and conquer against the per-digit methods ------------------------

namespace {

namespace detail = bigint_detail;

// Sets the leaves of both directions (or the per-digit methods) for one scope.
class HexSwitches {
public:
    HexSwitches(std::size_t read_leaf, std::size_t write_leaf, bool reference)
        : read_(detail::hex_read_leaf, read_leaf), write_(detail::hex_write_leaf, write_leaf),
          reference_(detail::hex_reference, reference)
    {
    }

private:
    Forced<std::size_t[3]> read_, write_;
    Forced<bool> reference_;
};

// n hexadecimal digits, mixed case; a third of them long runs of 0 and F,
// which make inner pieces of zeros and quotient estimates one below.
std::string random_hex(std::mt19937_64& engine, std::size_t n)
{
    static constexpr char kDigits[] = "0123456789abcdefABCDEF";
    std::string s(n, '0');
    const bool runs = engine() % 3 == 0;
    bool zeros = true;
    for (char& c : s) {
        if (runs) {
            if (engine() % 12 == 0)
                zeros = !zeros;
            c = zeros ? '0' : (engine() % 2 == 0 ? 'f' : 'F');
        } else {
            c = kDigits[engine() % 22];
        }
    }
    return s;
}

// The value of text by the per-digit method, and its written text.
BigInt reference_value(const std::string& text)
{
    HexSwitches reference(1, 1, true);
    BigInt x;
    EXPECT_TRUE(x.parse(text, true)) << text;
    return x;
}

std::string reference_text(const BigInt& x)
{
    HexSwitches reference(1, 1, true);
    return hexadecimal(x);
}

// Lengths on both sides of every split of a leaf: leaf 2^i - 1, leaf 2^i and
// leaf 2^i + 1 up to `longest`, the longest piece that is one leaf (r =
// leaf_reach(leaf)) and one more, alone and as the top over two leaves
// (2 leaf + r, 2 leaf + r + 1), and a few at random.
std::vector<std::size_t> lengths_around(std::size_t leaf, std::size_t longest,
                                        std::mt19937_64& engine)
{
    std::vector<std::size_t> n;
    for (std::size_t s = leaf; s <= longest; s *= 2)
        for (std::size_t d : {s - 1, s, s + 1})
            if (d > 0)
                n.push_back(d);
    const std::size_t reach = detail::leaf_reach(leaf);
    for (std::size_t d : {reach, reach + 1, 2 * leaf + reach, 2 * leaf + reach + 1})
        if (d <= longest)
            n.push_back(d);
    for (int k = 0; k < 6; ++k)
        n.push_back(1 + static_cast<std::size_t>(engine() % longest));
    return n;
}

}  // namespace

// Texts are checked 16 (or 8) characters at a time, the last group
// overlapping the one before it: every length across those groups, digits
// at the edges of their ranges ('0', '9', 'A', 'F', 'a', 'f'), and at every
// position a byte just outside them, which the receiver must survive
// unchanged.
TEST(HexParse, EveryLengthAndEveryBadPosition)
{
    static constexpr char kEdges[] = "09AFaf";
    for (std::size_t n = 1; n <= 70; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text.push_back(kEdges[(5 * i + n) % 6]);
        BigInt x;
        ASSERT_TRUE(x.parse(text, true)) << text;
        EXPECT_TRUE(x == reference_value(text)) << text;
        for (std::size_t i = 0; i < n; ++i) {
            for (const char bad : {'/', ':', '@', 'G', '`', 'g', '\x80', '\xc6'}) {
                std::string refused = text;
                refused[i] = bad;
                BigInt y = from_int(77);
                EXPECT_FALSE(y.parse(refused, true)) << refused;
                EXPECT_EQ(decimal(y), "77") << refused;
            }
        }
    }
}

TEST(HexPaths, DivideAndConquerAgreesWithThePerDigitMethods)
{
    TestEngine engine;
    for (const std::size_t leaf : {std::size_t{1}, std::size_t{3}, std::size_t{8},
                                   std::size_t{16}, detail::read_leaf_length(),
                                   detail::write_leaf_length()}) {
        // The per-digit reference is quadratic: the longest leaves to their
        // first split only.
        const std::size_t longest = leaf < 16 ? 300 : leaf >= 4096 ? 2 * leaf + 40 : 4 * leaf + 40;
        for (const std::size_t n : lengths_around(leaf, longest, engine)) {
            std::string text = random_hex(engine, n);
            if (engine() % 4 == 0)
                text.insert(0, 1 + static_cast<std::size_t>(engine() % (2 * leaf)), '0');
            if (engine() % 2 == 0)
                text.insert(0, "-");
            const BigInt want = reference_value(text);
            const std::string want_text = reference_text(want);
            HexSwitches fast(leaf, leaf, false);
            BigInt got;
            ASSERT_TRUE(got.parse(text, true));
            EXPECT_TRUE(got == want) << "leaf " << leaf << ", reading " << text;
            EXPECT_EQ(hexadecimal(want), want_text) << "leaf " << leaf << ", writing " << text;
        }
    }
}

// Pieces that are all zeros or all F at every split: 16^n, 16^n - 1,
// 16^n + 1, and F followed by zeros, by both methods.
TEST(HexPaths, PowersOfSixteenAndTheirNeighbours)
{
    HexSwitches fast(4, 4, false);
    for (const std::size_t n : {4, 5, 8, 16, 17, 63, 64, 65, 200}) {
        const std::string texts[] = {"1" + std::string(n, '0'), std::string(n, 'F'),
                                     "1" + std::string(n - 1, '0') + "1",
                                     "F" + std::string(n, '0'), "-" + std::string(n, '0')};
        for (const std::string& text : texts) {
            BigInt x;
            ASSERT_TRUE(x.parse(text, true));
            EXPECT_TRUE(x == reference_value(text)) << text;
            EXPECT_EQ(hexadecimal(x), text[0] == '-' ? "-0" : text) << text;
        }
    }
}

// Leaves whose power 16^leaf begins with 99 in decimal (436 and 485 are the
// first two): the quotient estimates of the split read the top digits of
// 5^(4s), which then sit right below a power of ten, so a piece one too large
// or too small shows up at every level.
TEST(HexPaths, LeavesWhosePowerBeginsWithNines)
{
    TestEngine engine(2);
    for (const std::size_t leaf : {std::size_t{436}, std::size_t{485}}) {
        for (const std::size_t n : {leaf - 1, leaf, leaf + 1, 2 * leaf - 1, 2 * leaf, 2 * leaf + 1,
                                    4 * leaf - 1, 4 * leaf + 1}) {
            for (const std::string& text : {random_hex(engine, n), std::string(n, 'F'),
                                            "1" + std::string(n - 1, '0')}) {
                const BigInt want = reference_value(text);
                const std::string want_text = reference_text(want);
                HexSwitches fast(leaf, leaf, false);
                BigInt got;
                ASSERT_TRUE(got.parse(text, true));
                EXPECT_TRUE(got == want) << "leaf " << leaf << ", reading " << n << " digits";
                EXPECT_EQ(hexadecimal(want), want_text) << "leaf " << leaf << ", writing " << n << " digits";
            }
        }
    }
}

// Writing splits a text of more than 16 leaves in halves, through a shorter
// leaf of its own and powers of five cut to the digits each level reads:
// both sides of that edge and texts of up to 2^9 leaves, whose pieces are
// all F or all zeros at some split, against the per-digit method. With the
// leaf of 12, the shelf is given back at every such write, as long ones do;
// with a leaf of 20 over a cap of 9 for such texts, their leaves come from 9.
TEST(HexPaths, LongTextsSplitInHalves)
{
    TestEngine engine(4);
    for (const std::size_t leaf : {std::size_t{7}, std::size_t{12}, std::size_t{20}}) {
        Forced<std::size_t> give_back(detail::hex_give_back_cells,
                                      leaf == 12 ? 1 : detail::hex_give_back_cells);
        Forced<std::size_t[3]> capped(detail::hex_balanced_leaf, leaf == 20 ? 9 : leaf);
        std::vector<std::size_t> lengths = {16 * leaf - 1, 16 * leaf, 16 * leaf + 1};
        for (std::size_t s = 32 * leaf; s <= (leaf == 20 ? 64 : 512) * leaf; s *= 2)
            for (const std::size_t n : {s - 1, s + 1, s + 1 + static_cast<std::size_t>(engine() % s)})
                lengths.push_back(n);
        for (const std::size_t n : lengths) {
            for (const std::string& text : {random_hex(engine, n), std::string(n, 'F'),
                                            "1" + std::string(n - 1, '0'),
                                            "F" + std::string(n - 1, '0')}) {
                const std::string want = reference_text(reference_value(text));
                HexSwitches fast(leaf, leaf, false);
                BigInt x;
                ASSERT_TRUE(x.parse(text, true));
                EXPECT_EQ(hexadecimal(x), want) << "leaf " << leaf << ", " << n << " digits";
            }
        }
    }
}

// Every kernel set this build and processor run, at lengths whose products
// take the transforms: the text each writes is the portable set's, and reads
// back as the value.
TEST(HexPaths, EveryKernelSetWritesAndReadsTheSameText)
{
    RandomOperands rnd(3);
    for (const std::size_t n : {std::size_t{3000}, std::size_t{60000}}) {
        const BigInt x = from_decimal(rnd.signed_text(n));
        std::string portable;
        {
            ForcedIsa forced(detail::Isa::scalar);
            portable = hexadecimal(x);
        }
        for (const detail::Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            ForcedIsa forced(isa);
            EXPECT_EQ(hexadecimal(x), portable) << isa_name(isa) << ", " << n << " digits";
            BigInt back;
            ASSERT_TRUE(back.parse(portable, true));
            EXPECT_TRUE(back == x) << isa_name(isa) << ", " << n << " digits";
        }
    }
}

// The longest leaf, which texts of up to an eighth more than the portable
// set's leaf of 8,192 digits reach, on every set against pieces of 512
// digits joined by products: one digit below that reach, at it, and one
// above, where the text splits at 8,192.
TEST(HexPaths, LongestLeafAgreesWithShortLeaves)
{
    TestEngine engine(5);
    const std::size_t reach = detail::leaf_reach(8192);
    ASSERT_EQ(reach, detail::kLongestLeaf);
    for (const std::size_t n : {reach - 1, reach, reach + 1}) {
        const std::string text = "F" + random_hex(engine, n - 1);
        BigInt want;
        std::string want_text;
        {
            HexSwitches short_leaves(512, 512, false);
            ASSERT_TRUE(want.parse(text, true));
            want_text = hexadecimal(want);
        }
        for (const detail::Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            ForcedIsa forced(isa);
            HexSwitches longest(8192, 8192, false);
            BigInt got;
            ASSERT_TRUE(got.parse(text, true));
            EXPECT_TRUE(got == want) << isa_name(isa) << ", reading " << n << " digits";
            EXPECT_EQ(hexadecimal(want), want_text) << isa_name(isa) << ", writing " << n << " digits";
        }
    }
}

TEST(HexPaths, RefusedLongTextLeavesTheValueAsItWas)
{
    HexSwitches fast(8, 8, false);
    TestEngine engine(1);
    const std::string body = random_hex(engine, 3000);
    for (const std::string& text : {body + "g", "-" + body + "-", body + " ", "x" + body}) {
        BigInt x = from_int(-77);
        EXPECT_FALSE(x.parse(text, true));
        EXPECT_EQ(decimal(x), "-77");
    }
}

// The short paths: texts of up to 16 digits are read as one word and values
// of up to 19 cells written from one, up to 64 digits and 77 cells through
// eight 32-bit limbs; both sides of each edge, with leading zeros, signs and
// the negative zero, against the per-digit methods, through print and
// to_string alike.
TEST(HexPaths, MachineWordAndLimbPathsAtTheirEdges)
{
    const std::string f64(64, 'F'), one64 = "1" + std::string(63, '0');
    const std::string texts[] = {
        "0", "-0", "0000000000000000000", "-00000000000000000", "1", "F",
        "FFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "10000000000000000", "1FFFFFFFFFFFFFFFF",
        "-8000000000000000", "0000FFFFFFFFFFFFFFFF", "8AC7230489E7FFFF", "8AC7230489E80000",
        "DE0B6B3A763FFFF", "DE0B6B3A7640000", "000000000000000000001", "abcdefABCDEF0123",
        f64, "-" + f64, "F" + f64, one64, "1" + one64, "00" + f64, std::string(63, 'f'),
        "1" + std::string(31, '0'), std::string(32, 'F'), "123456789ABCDEF0123456789abcdef0",
    };
    for (const std::string& text : texts) {
        const BigInt want = reference_value(text);
        BigInt got;
        ASSERT_TRUE(got.parse(text, true)) << text;
        EXPECT_TRUE(got == want) << "reading " << text;
        const std::string want_text = reference_text(want);
        {
            HexSwitches reference(1, 1, true);
            EXPECT_EQ(want.to_string(true), want_text) << text;
        }
        EXPECT_EQ(hexadecimal(want), want_text) << "writing " << text;
        EXPECT_EQ(want.to_string(true), want_text) << "writing " << text;
    }
    // 10^19 - 1 is the largest value of 19 cells, 10^19 the least of 20.
    // 10^77 - 1 is the largest value of 77 cells; 2^256 - 1 and 2^256 have 78.
    const std::string nines77(77, '9');
    for (const std::string& text :
         {std::string("9999999999999999999"), std::string("10000000000000000000"),
          std::string("-18446744073709551615"), std::string("18446744073709551616"),
          std::string("999999999999999999"), nines77, "-" + nines77, "1" + std::string(77, '0'),
          "1" + std::string(76, '0'),
          std::string("115792089237316195423570985008687907853269984665640564039457584007913129639935"),
          std::string("115792089237316195423570985008687907853269984665640564039457584007913129639936")}) {
        const BigInt x = from_decimal(text);
        EXPECT_EQ(x.to_string(true), reference_text(x)) << text;
    }
}
