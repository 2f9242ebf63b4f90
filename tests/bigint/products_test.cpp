// Every product path against the decimal schoolbook: the words schoolbook and
// the packed transform, each on every kernel set, with blocks past the
// longest transform and with fewer digits a word; the digits a word takes at
// their bound; the paths the default thresholds choose. The engines' own
// kernels are tested in transform_test, words_test and digits_test.
#include "bigint_probe.h"
#include "isa.h"
#include "kernel_sets.h"
#include "products.h"
#include "random_operands.h"
#include "transform/ntt.h"
#include "transform/packed.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

namespace detail = bigint_detail;
using detail::Isa;
using Cells = std::vector<std::int32_t>;
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// One way of forming products: the thresholds, the longest transform, the
// digits a packed word takes and the kernel set, for one scope, with the
// machine-word products (words/small.h) off.
struct Path {
    const char* name;
    std::size_t words_from = kNever, packed_from = kNever, short_from = kNever;
    int log_limit = detail::ntt::kMaxLog;
    int digits_cap = 6;
    Isa isa = Isa::scalar;
    std::size_t karatsuba_from = kNever;  // words, for every kernel set
};

class ForcedPath {
public:
    explicit ForcedPath(const Path& p)
        : words_(detail::words_threshold, p.words_from),
          short_(detail::short_multiplier_threshold, p.short_from),
          packed_(detail::packed_transform_threshold, p.packed_from),
          karatsuba_(detail::karatsuba_words, p.karatsuba_from),
          log_(detail::transform_log_limit, p.log_limit), cap_(detail::packed_digits_cap, p.digits_cap),
          isa_(p.isa)
    {
    }

private:
    // Off, so that short operands take the path named, not machine words.
    Forced<bool> machine_words_{detail::machine_words, false};
    Forced<std::size_t> words_, short_;
    Forced<std::size_t[3]> packed_, karatsuba_;
    Forced<int> log_, cap_;
    ForcedIsa isa_;
};

// Before the tests run, one line saying which kernel sets this build and
// processor run, so which of them the tests below cover and which they skip:
// on a processor without a set its kernels go untested, and this line, not a
// failure, is what shows it.
class KernelSetsLine : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string ran, skipped;
        for (Isa isa : kKernelSets)
            (detail::isa_available(isa) ? ran : skipped) += std::string(" ") + isa_name(isa);
        std::printf("kernel sets run:%s; skipped:%s\n", ran.c_str(),
                    skipped.empty() ? " none" : skipped.c_str());
        std::fflush(stdout);
    }
};
::testing::Environment* const kernel_sets_line =
    ::testing::AddGlobalTestEnvironment(new KernelSetsLine);

// Every path but the reference, on every kernel set this processor runs.
std::vector<Path> paths()
{
    std::vector<Path> all;
    for (Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        all.push_back({"words", 1, kNever, kNever, detail::ntt::kMaxLog, 6, isa});
        // Karatsuba down to the deepest recursion, and from odd lengths.
        for (std::size_t from : {2, 5})
            all.push_back({"words karatsuba", 1, kNever, kNever, detail::ntt::kMaxLog, 6, isa, from});
        for (int cap : {6, 5, 4})
            all.push_back({"packed", kNever, 1, kNever, detail::ntt::kMaxLog, cap, isa});
        all.push_back({"packed blocks", kNever, 1, kNever, 5, 6, isa});
    }
    // Multipliers of at most nine cells, at every length of the other.
    all.push_back({"short multiplier", kNever, kNever, 1});
    return all;
}

std::string describe(const Path& p)
{
    return std::string(p.name) + " (" + isa_name(p.isa) + ", " + std::to_string(p.digits_cap)
           + " digits, 2^" + std::to_string(p.log_limit)
           + (p.karatsuba_from == kNever ? "" : ", from " + std::to_string(p.karatsuba_from))
           + ")";
}

const Path kReference{"decimal schoolbook"};

std::string product(const std::string& a, const std::string& b)
{
    BigInt x = from_decimal(a), y = from_decimal(b);
    x *= y;
    return decimal(x);
}

std::string square_in_place(const std::string& a)
{
    BigInt x = from_decimal(a);
    x *= x;
    return decimal(x);
}

std::string nines(std::size_t n) { return std::string(n, '9'); }

// (10^n - 1)^2 = 10^2n - 2 10^n + 1.
std::string nines_squared(std::size_t n)
{
    return std::string(n - 1, '9') + "8" + std::string(n - 1, '0') + "1";
}

std::string with_path(const Path& p, const std::function<std::string()>& f)
{
    ForcedPath forced(p);
    return f();
}

}  // namespace

// The same table through every path, each operand order, against the
// decimal schoolbook.
TEST(Products, EveryPathMatchesTheDecimalSchoolbook)
{
    RandomOperands rnd(10);
    std::vector<std::pair<std::string, std::string>> table = {
        {"99", "99"},
        {nines(64), nines(64)},
        {nines(65), "9"},
        {nines(1000), nines(1000)},
        {nines(8 * 129 + 3), nines(8 * 140)},
        {nines(8 * 1900), nines(8 * 2100 + 5)},  // past one group of rows, whose sums would wrap
        {nines(1), nines(3000)},
        {"1" + std::string(300, '0'), nines(200)},  // zero cells at the bottom
        {"-" + nines(100), nines(100)},
        {"-" + nines(70), "-" + nines(90)},
        {rnd.digits(3), rnd.digits(5000)},  // very unequal lengths
        {nines(9), nines(1001)},            // the largest multiplier, a tail of one cell
        {"-" + nines(9), "-" + rnd.digits(77)},
        {"-7", rnd.digits(64)},
        {"20000", rnd.digits(100)},  // a multiplier with zero cells at the bottom
        {rnd.digits(8), rnd.digits(8 * 40 + 7)},
        {rnd.digits(12), rnd.digits(20000)},
        {rnd.digits(2001), rnd.digits(30000)},
        // Long operands with zero cells at the bottom: the receiver's cells
        // that a packed product works in then start at an odd cell.
        {rnd.digits(7001) + "000", rnd.digits(6000) + "0"},
    };
    // Both sides of each threshold and of powers of two, balanced and not.
    for (std::size_t n : {9, 10, 11, 31, 32, 33, 63, 64, 65, 127, 128, 129, 383, 384, 385, 1023,
                          1024, 1025, 1999, 2000, 2001, 2999, 3000, 3001, 3999, 4000, 4001, 4096,
                          4999, 5000, 5001}) {
        table.emplace_back(rnd.digits(n), rnd.digits(n));
        table.emplace_back(rnd.digits(n), rnd.digits(rnd.length(1, 2 * n)));
    }
    for (const auto& operands : table) {
        // Named references, not a structured binding: clang 14 (the ARM64 build's
        // compiler) cannot capture a binding in a lambda.
        const std::string& a = operands.first;
        const std::string& b = operands.second;
        const std::string want = with_path(kReference, [&] { return product(a, b); });
        EXPECT_EQ(product(a, b), want) << "default, " << a.size() << " x " << b.size();
        for (const Path& p : paths()) {
            ForcedPath forced(p);
            EXPECT_EQ(product(a, b), want) << describe(p) << ", " << a.size() << " x " << b.size();
            EXPECT_EQ(product(b, a), want) << describe(p) << ", " << b.size() << " x " << a.size();
        }
    }
}

// Transforms of 2^15 and 2^16 points, past the cache-sized blocks that the
// vector kernels take depth first, against the words schoolbook (itself
// checked against the decimal schoolbook above), products and squares.
TEST(Products, LongTransformsOnEveryKernelSet)
{
    RandomOperands rnd(40);
    const Path words{"words", 1, kNever, kNever, detail::ntt::kMaxLog, 6, Isa::scalar, 128};
    for (const auto& [n, m] : {std::pair<std::size_t, std::size_t>{100000, 100000}, {60000, 150000}}) {
        const std::string a = rnd.digits(n), b = rnd.digits(m);
        const std::string want = with_path(words, [&] { return product(a, b); });
        const std::string want_square = with_path(words, [&] { return square_in_place(b); });
        for (Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            ForcedPath forced({"packed", kNever, 1, kNever, detail::ntt::kMaxLog, 6, isa});
            EXPECT_EQ(product(a, b), want) << isa_name(isa) << ", " << n << " x " << m;
            EXPECT_EQ(square_in_place(b), want_square) << isa_name(isa) << ", square of " << m;
        }
    }
}

// Products just past a power of two N of word columns as a cyclic
// convolution of N points and a weighted one of N / 2^j points, forced
// wherever it applies, on every kernel set, against the decimal schoolbook:
// balanced, unbalanced (the longer operand folded more than once onto the
// weighted points), squares, and all nines (carries through every cell).
// Six digits a word: N = 2^10 for 1025 to 2048 word columns.
TEST(Products, TwistedTransformsMatchTheDecimalSchoolbook)
{
    RandomOperands rnd(50);
    std::vector<std::pair<std::string, std::string>> table;
    for (const auto& [wa, wb] : std::vector<std::pair<std::size_t, std::size_t>>{
             {513, 513},    // 1025 columns, the weighted part at its shortest
             {563, 563},    // N / 8
             {640, 641},    // N / 4, at its end
             {700, 700},    // N / 2
             {768, 769},    // N / 2, at its end
             {1100, 30},    // the longer operand longer than N
             {1500, 40},    // and folded three times onto N / 2 points
             {1200, 200}}) {
        table.emplace_back(rnd.digits(6 * wa), rnd.digits(6 * wb - 3));
        table.emplace_back(nines(6 * wa), nines(6 * wb));
    }
    const Path twisted{"packed", kNever, 1, kNever, detail::ntt::kMaxLog, 6, Isa::scalar};
    for (const auto& operands : table) {
        const std::string& a = operands.first;
        const std::string& b = operands.second;
        const std::string want = with_path(kReference, [&] { return product(a, b); });
        const std::string want_square = with_path(kReference, [&] { return square_in_place(a); });
        for (Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            Path p = twisted;
            p.isa = isa;
            ForcedPath forced(p);
            const Forced<int> on(detail::twisted_transforms, 2);
            EXPECT_EQ(product(a, b), want) << isa_name(isa) << ", " << a.size() << " x " << b.size();
            EXPECT_EQ(product(b, a), want) << isa_name(isa) << ", " << b.size() << " x " << a.size();
            EXPECT_EQ(square_in_place(a), want_square) << isa_name(isa) << ", square of " << a.size();
        }
    }
}

TEST(Products, SquaringInPlaceOnEveryPath)
{
    RandomOperands rnd(20);
    for (std::size_t n : {10, 64, 1000, 1032, 5000, 8 * 1024, 8 * 1025}) {
        const std::string a = rnd.digits(n);
        const std::string want = with_path(kReference, [&] { return square_in_place(a); });
        for (const Path& p : paths()) {
            ForcedPath forced(p);
            EXPECT_EQ(square_in_place(a), want) << describe(p) << ", " << n;
            EXPECT_EQ(square_in_place(nines(n)), nines_squared(n)) << describe(p) << ", " << n;
            EXPECT_EQ(square_in_place("-" + nines(n)), nines_squared(n)) << describe(p);
        }
    }
}

TEST(Products, SignAndZeroRulesOnEveryPath)
{
    for (const Path& p : paths()) {
        ForcedPath forced(p);
        BigInt zero = from_int(0), x = from_decimal(nines(500)), neg = from_decimal("-" + nines(500));
        BigInt r;
        r = zero;
        r *= neg;
        EXPECT_EQ(cells(r), Cells{0}) << describe(p);
        EXPECT_TRUE(r.is_negative()) << describe(p) << ": 0 x (-y) keeps the flag of the xor";
        r = neg;
        r *= neg;
        EXPECT_FALSE(r.is_negative()) << describe(p);
        EXPECT_EQ(decimal(r), nines_squared(500)) << describe(p);
        r = x;
        r *= neg;
        EXPECT_TRUE(r.is_negative()) << describe(p);
        r = x;
        r *= zero;
        EXPECT_EQ(decimal(r), "0") << describe(p);
    }
}

// A threshold comparison turned the wrong way still gives right products,
// only slowly: so the defaults are pinned here, for each kernel set.
TEST(Products, DefaultThresholdsChooseThePaths)
{
    using detail::ProductPath;
    using detail::product_path;
    struct Set {
        Isa isa;
        std::size_t transform_from;  // cells of the shorter operand
    };
#if defined(__i386__) || defined(_M_IX86)
    const std::size_t portable_from = 3000;  // 32-bit x86: words in 32-bit registers
#else
    const std::size_t portable_from = 5000;
#endif
    const Set sets[] = {{Isa::scalar, portable_from}, {Isa::avx2, 4000}, {Isa::avx512, 3000}};
    for (const auto& set : sets) {
        if (!detail::isa_available(set.isa))
            continue;
        ForcedIsa forced(set.isa);
        const std::size_t t = set.transform_from;
        EXPECT_EQ(product_path(9, 9), ProductPath::decimal_schoolbook);
        EXPECT_EQ(product_path(3, 31), ProductPath::decimal_schoolbook);
        EXPECT_EQ(product_path(3, 32), ProductPath::short_multiplier);
        EXPECT_EQ(product_path(300000, 9), ProductPath::short_multiplier);
        EXPECT_EQ(product_path(10, 10), ProductPath::words_schoolbook);
        EXPECT_EQ(product_path(300000, 10), ProductPath::words_schoolbook);
        EXPECT_EQ(product_path(t - 1, t - 1), ProductPath::words_schoolbook) << isa_name(set.isa);
        EXPECT_EQ(product_path(t, t), ProductPath::packed_transform) << isa_name(set.isa);
        EXPECT_EQ(product_path(1000000, t), ProductPath::packed_transform) << isa_name(set.isa);
        EXPECT_EQ(product_path(222415, 38228), ProductPath::packed_transform);
    }
}

// Six digits a word while the word column sums stay below A B, then five,
// then four.
// a b mod (10^N - 1) by one cyclic transform, against the whole product's
// N-digit pieces summed until below 10^N, 10^N - 1 standing for 0 either way:
// operands of N cells and shorter, a square, all nines (whose carries wrap
// round the top), on every kernel set and digits per word.
TEST(Products, WrappedProductsOnEveryKernelSet)
{
    RandomOperands rnd(41);
    auto residue = [](std::string text, std::size_t n) {
        const BigInt mod = from_decimal(std::string(n, '9'));
        BigInt v = from_decimal(text);
        while (decimal(v).size() > n) {
            const std::string t = decimal(v);
            BigInt sum;
            for (std::size_t end = t.size(); end > 0; end -= std::min(end, n))
                sum += from_decimal(t.substr(end - std::min(end, n), std::min(end, n)));
            v = sum;
        }
        return v == mod ? std::string("0") : decimal(v);
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {rnd.digits(6144), rnd.digits(6144)}, {rnd.digits(5000), rnd.digits(3000)},
        {rnd.digits(7000), rnd.digits(40)},   {nines(6144), nines(6144)},
        {nines(12000), nines(9000)},
    };
    for (Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        for (int cap : {6, 4}) {
            Forced<int> digits(detail::packed_digits_cap, cap);
            for (std::size_t i = 0; i <= cases.size(); ++i) {
                const bool square = i == cases.size();
                const std::string& at = cases[square ? 0 : i].first;
                const std::string& bt = square ? at : cases[i].second;
                const BigInt a = from_decimal(at), b = from_decimal(bt);
                const Cells ac = cells(a), bc = square ? ac : cells(b);
                const std::size_t n = detail::wrapped_product_cells(ac.size(), bc.size(), 0);
                ASSERT_GE(n, std::max(ac.size(), bc.size()));
                Cells acc(n, -1);
                detail::wrapped_transform_product(ac.data(), ac.size(), square ? ac.data() : bc.data(),
                                                  bc.size(), n, acc.data());
                std::string got;
                for (std::size_t j = n; j-- > 0;)
                    got += static_cast<char>('0' + acc[j]);
                got.erase(0, std::min(got.find_first_not_of('0'), got.size() - 1));
                if (got == std::string(n, '9'))
                    got = "0";
                EXPECT_EQ(got, residue(decimal(a * b), n))
                    << isa_name(isa) << ", " << cap << " digits, " << at.size() << " x " << bt.size();
            }
        }
    }
}

TEST(Products, DigitsPerWordAtTheBound)
{
    const std::uint64_t ab = std::uint64_t{detail::ntt::kPrimeA} * detail::ntt::kPrimeB;
    for (int k : {6, 5}) {
        const std::uint64_t top = k == 6 ? 999999 : 99999;
        const auto last = static_cast<std::size_t>((ab - 1) / (top * top));  // the most words
        const auto kk = static_cast<std::size_t>(k);
        EXPECT_EQ(detail::packed_word_digits(kk * last), k);
        EXPECT_EQ(detail::packed_word_digits(kk * last + 1), k - 1);
    }
    EXPECT_EQ(detail::packed_word_digits(1), 6);
}

// The square of the longest all-nines operand with six digits a word: its
// middle word column is the largest that the two primes reconstruct.
TEST(Products, LargestColumnsOfSixDigitWords)
{
    const std::uint64_t ab = std::uint64_t{detail::ntt::kPrimeA} * detail::ntt::kPrimeB;
    const std::uint64_t top = 999999;
    const std::size_t n = 6 * static_cast<std::size_t>((ab - 1) / (top * top));
    ASSERT_EQ(detail::packed_word_digits(n), 6);
    EXPECT_EQ(square_in_place(nines(n)), nines_squared(n));
}

TEST(Products, DecimalSchoolbookHoldsFullColumnsBeforeNormalize)
{
    // 99 x 99: columns 81, 162, 81, and the cell above them untouched.
    const Cells a{9, 9};
    Cells acc(4, -1);
    detail::schoolbook_column_sums(a.data(), 2, a.data(), 2, acc.data());
    EXPECT_EQ(acc, (Cells{81, 162, 81, -1}));
}
