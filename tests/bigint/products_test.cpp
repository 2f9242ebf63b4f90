// Every product path against the decimal schoolbook: the words schoolbook and
// the packed transform, each on every kernel set, with blocks past the
// longest transform and with fewer digits a word; the Chinese remainder step
// and the carries at their bounds; the paths the default thresholds choose.
#include "bigint_probe.h"
#include "isa.h"
#include "kernel_sets.h"
#include "products.h"
#include "random_operands.h"
#include "transform/ntt.h"
#include "transform/packed.h"
#include "digits/word_digits.h"
#include "words/words.h"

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
// digits a packed word takes and the kernel set, for one scope.
struct Path {
    const char* name;
    std::size_t words_from = kNever, packed_from = kNever, short_from = kNever;
    int log_limit = detail::ntt::kMaxLog;
    int digits_cap = 6;
    Isa isa = Isa::scalar;
    std::size_t karatsuba_from = kNever;  // words, for every kernel set
};

class Forced {
public:
    explicit Forced(const Path& p)
        : words_(detail::words_threshold), short_(detail::short_multiplier_threshold),
          log_(detail::transform_log_limit), cap_(detail::packed_digits_cap),
          isa_(detail::forced_isa), chosen_(p.isa)
    {
        std::copy(std::begin(detail::karatsuba_words), std::end(detail::karatsuba_words),
                  karatsuba_);
        std::copy(std::begin(detail::packed_transform_threshold),
                  std::end(detail::packed_transform_threshold), packed_);
        std::fill(std::begin(detail::packed_transform_threshold),
                  std::end(detail::packed_transform_threshold), p.packed_from);
        std::fill(std::begin(detail::karatsuba_words), std::end(detail::karatsuba_words),
                  p.karatsuba_from);
        detail::words_threshold = p.words_from;
        detail::short_multiplier_threshold = p.short_from;
        detail::transform_log_limit = p.log_limit;
        detail::packed_digits_cap = p.digits_cap;
        detail::forced_isa = &chosen_;
    }
    ~Forced()
    {
        detail::words_threshold = words_;
        std::copy(std::begin(packed_), std::end(packed_),
                  std::begin(detail::packed_transform_threshold));
        detail::short_multiplier_threshold = short_;
        detail::transform_log_limit = log_;
        detail::packed_digits_cap = cap_;
        detail::forced_isa = isa_;
        std::copy(std::begin(karatsuba_), std::end(karatsuba_),
                  std::begin(detail::karatsuba_words));
    }
    Forced(const Forced&) = delete;
    Forced& operator=(const Forced&) = delete;

private:
    std::size_t words_, short_;
    std::size_t karatsuba_[std::size(detail::karatsuba_words)];
    std::size_t packed_[std::size(detail::packed_transform_threshold)];
    int log_, cap_;
    const Isa* isa_;
    Isa chosen_;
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
    Forced forced(p);
    return f();
}

}  // namespace

// The same table through every path, each operand order, against the
// decimal schoolbook.
TEST(Products, EveryPathMatchesTheDecimalSchoolbook)
{
    RandomOperands rnd(test_seed() + 10);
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
    };
    // Both sides of each threshold and of powers of two, balanced and not.
    for (std::size_t n : {9, 10, 11, 31, 32, 33, 63, 64, 65, 127, 128, 129, 383, 384, 385, 1023,
                          1024, 1025, 1999, 2000, 2001, 2999, 3000, 3001, 3999, 4000, 4001, 4096,
                          4999, 5000, 5001}) {
        table.emplace_back(rnd.digits(n), rnd.digits(n));
        table.emplace_back(rnd.digits(n), rnd.digits(rnd.length(1, 2 * n)));
    }
    for (const auto& [a, b] : table) {
        const std::string want = with_path(kReference, [&] { return product(a, b); });
        EXPECT_EQ(product(a, b), want) << "default, " << a.size() << " x " << b.size();
        for (const Path& p : paths()) {
            Forced forced(p);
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
    RandomOperands rnd(test_seed() + 40);
    const Path words{"words", 1, kNever, kNever, detail::ntt::kMaxLog, 6, Isa::scalar, 128};
    for (const auto& [n, m] : {std::pair<std::size_t, std::size_t>{100000, 100000}, {60000, 150000}}) {
        const std::string a = rnd.digits(n), b = rnd.digits(m);
        const std::string want = with_path(words, [&] { return product(a, b); });
        const std::string want_square = with_path(words, [&] { return square_in_place(b); });
        for (Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            Forced forced({"packed", kNever, 1, kNever, detail::ntt::kMaxLog, 6, isa});
            EXPECT_EQ(product(a, b), want) << isa_name(isa) << ", " << n << " x " << m;
            EXPECT_EQ(square_in_place(b), want_square) << isa_name(isa) << ", square of " << m;
        }
    }
}

TEST(Products, SquaringInPlaceOnEveryPath)
{
    RandomOperands rnd(test_seed() + 20);
    for (std::size_t n : {10, 64, 1000, 1032, 5000, 8 * 1024, 8 * 1025}) {
        const std::string a = rnd.digits(n);
        const std::string want = with_path(kReference, [&] { return square_in_place(a); });
        for (const Path& p : paths()) {
            Forced forced(p);
            EXPECT_EQ(square_in_place(a), want) << describe(p) << ", " << n;
            EXPECT_EQ(square_in_place(nines(n)), nines_squared(n)) << describe(p) << ", " << n;
            EXPECT_EQ(square_in_place("-" + nines(n)), nines_squared(n)) << describe(p);
        }
    }
}

TEST(Products, SignAndZeroRulesOnEveryPath)
{
    for (const Path& p : paths()) {
        Forced forced(p);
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
    const Isa* const saved = detail::forced_isa;
    for (const auto& set : sets) {
        if (!detail::isa_available(set.isa))
            continue;
        detail::forced_isa = &set.isa;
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
    detail::forced_isa = saved;
}

// Six digits a word while the word column sums stay below A B, then five,
// then four.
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

// Columns at the edges of [0, A B) from residues anywhere in the lazy range
// [0, 4p), at both ends of the reversed order (entry 0, then size - j).
TEST(Products, JoinKernelsReconstructColumnsAtTheBounds)
{
    constexpr std::uint64_t a = detail::ntt::kPrimeA, b = detail::ntt::kPrimeB;
    const std::uint64_t columns[] = {0,     1,         a - 1,     a,       b - 1,
                                     b,     a * b - 1, a * b / 2, 123456789012345678ULL,
                                     a * 7, b * 9};
    const std::size_t count = sizeof columns / sizeof columns[0];
    const std::size_t size = 64;
    for (Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        for (std::uint32_t lift = 0; lift < 4; ++lift) {
            std::vector<std::uint32_t> res_a(size, 0), res_b(size, 0);
            for (std::size_t j = 0; j < count; ++j) {
                const std::size_t at = j == 0 ? 0 : size - j;
                res_a[at] = static_cast<std::uint32_t>(columns[j] % a + (lift * a));
                res_b[at] = static_cast<std::uint32_t>(columns[j] % b + ((3 - lift) * b));
            }
            for (std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
                std::vector<std::uint64_t> out(count - first + 1, 7);
                detail::ntt::join_kernel(isa)(res_a.data(), res_b.data(), size, first,
                                              count - first, out.data());
                for (std::size_t j = first; j < count; ++j)
                    EXPECT_EQ(out[j - first], columns[j]) << isa_name(isa) << ", column " << j;
                EXPECT_EQ(out[count - first], 7u) << "nothing past count is written";
            }
        }
    }
}

// Word column sums, all at the largest value, carried into cells: compared
// with their sum formed digit by digit.
TEST(Products, CarriesOfTheLargestColumns)
{
    const std::uint64_t largest = std::uint64_t{detail::ntt::kPrimeA} * detail::ntt::kPrimeB - 1;
    auto check = [&](auto k_tag) {
        constexpr int K = decltype(k_tag)::value;
        const std::size_t count = 40;
        const std::vector<std::uint64_t> columns(count, largest);
        // The sum of columns[j] 10^(K j), digit by digit.
        std::vector<int> want(K * count + 20, 0);
        for (std::size_t j = 0; j < count; ++j) {
            const std::string text = std::to_string(columns[j]);
            int carry = 0;
            std::size_t i = 0;
            for (; i < text.size() || carry != 0; ++i) {
                const int d = i < text.size() ? text[text.size() - 1 - i] - '0' : 0;
                const int t = want[j * K + i] + d + carry;
                want[j * K + i] = t % 10;
                carry = t / 10;
            }
        }
        std::size_t limit = want.size();
        while (limit > 1 && want[limit - 1] == 0)
            --limit;
        Cells acc(limit + 1, -1);
        detail::carry_columns<K>(columns.data(), count, acc.data(), limit);
        for (std::size_t i = 0; i < limit; ++i)
            ASSERT_EQ(acc[i], want[i]) << K << " digits a word, cell " << i;
        EXPECT_EQ(acc[limit], -1) << "nothing past the limit is written";
    };
    check(std::integral_constant<int, 4>{});
    check(std::integral_constant<int, 5>{});
    check(std::integral_constant<int, 6>{});
    check(std::integral_constant<int, 8>{});
}

// The rows and square kernels of every set against the portable ones on words
// at their largest, deep enough for the column sums to wrap modulo 2^64.
TEST(Products, RowsKernelsAgree)
{
    RandomOperands rnd(test_seed() + 30);
    using detail::words::kPadWords;
    for (std::size_t n : {1, 7, 8, 33, 200}) {
        // The operand in both forms, with its padding.
        std::vector<std::uint32_t> narrow(n + 2 * kPadWords, 0);
        for (std::size_t j = 0; j < n; ++j)
            narrow[kPadWords + j] =
                j % 3 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rnd.length(0, 0xFFFFFFFFu));
        std::vector<std::uint64_t> wide;
        auto operand = [&] {
            wide.assign(narrow.begin(), narrow.end());
            return detail::words::Operand{narrow.data() + kPadWords, wide.data() + kPadWords};
        };
        for (std::size_t m : {std::size_t{1}, std::size_t{5}, std::size_t{300}}) {
            std::vector<std::uint32_t> b(m, 0xFFFFFFFFu);
            std::vector<std::uint64_t> want(n + m - 1 + kPadWords, 5);
            detail::words::kernels(Isa::scalar).rows(operand(), n, b.data(), m, want.data());
            want.resize(n + m - 1);
            for (Isa isa : {Isa::avx2, Isa::avx512}) {
                if (!detail::isa_available(isa))
                    continue;
                std::vector<std::uint64_t> got(n + m - 1 + kPadWords, 5);
                detail::words::kernels(isa).rows(operand(), n, b.data(), m, got.data());
                got.resize(n + m - 1);
                EXPECT_EQ(got, want) << isa_name(isa) << ", " << n << " x " << m;
            }
        }
        // The square's kernels, on words below 2^31.
        for (std::size_t j = 0; j < n; ++j)
            narrow[kPadWords + j] >>= 1;
        std::vector<std::uint64_t> want(2 * n - 1 + kPadWords, 5);
        detail::words::kernels(Isa::scalar).square(operand(), n, want.data());
        want.resize(2 * n - 1);
        for (Isa isa : {Isa::avx2, Isa::avx512}) {
            if (!detail::isa_available(isa))
                continue;
            std::vector<std::uint64_t> got(2 * n - 1 + kPadWords, 5);
            detail::words::kernels(isa).square(operand(), n, got.data());
            got.resize(2 * n - 1);
            EXPECT_EQ(got, want) << isa_name(isa) << ", square of " << n;
        }
    }
}

// The inverse of the forward transform, with the same roots, yields N times
// the points in reversed order (output n holds N a[(N - n) mod N]): for every
// kernel set and both primes, at lengths below and past the blocks the
// vector kernels take depth first.
TEST(Products, InverseUndoesForward)
{
    RandomOperands rnd(test_seed() + 50);
    for (const std::uint32_t p : {detail::ntt::kPrimeA, detail::ntt::kPrimeB}) {
        for (int log : {2, 5, 15}) {
            const std::size_t n = std::size_t{1} << log;
            std::vector<std::uint32_t> points(n);
            for (auto& x : points)
                x = static_cast<std::uint32_t>(rnd.length(0, p - 1));
            const detail::ntt::Roots roots = detail::ntt::twiddles(p, log);
            for (Isa isa : kKernelSets) {
                if (!detail::isa_available(isa))
                    continue;
                std::vector<std::uint32_t> a = points;
                const detail::ntt::Kernels& k = detail::ntt::kernels_of(isa, p);
                k.forward(a.data(), log, roots);
                k.inverse(a.data(), log, roots);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(a[i] % p, std::uint64_t{n % p} * points[(n - i) % n] % p)
                        << isa_name(isa) << ", " << p << ", 2^" << log << " points, entry " << i;
            }
        }
    }
}

// Every kernel set's transforms (the portable set's are SSE2 on x86) against
// the portable C++ kernels, residue for residue modulo p: forward points and
// convolutions with and without a zero upper half, products and squares, at
// lengths below a register pair, inside one cache block and past it.
TEST(Products, KernelsAgreeWithThePortableOnes)
{
    RandomOperands rnd(test_seed() + 60);
    for (const std::uint32_t p : {detail::ntt::kPrimeA, detail::ntt::kPrimeB}) {
        const detail::ntt::Kernels& ref = detail::ntt::portable_kernels(p);
        for (int log : {3, 6, 15}) {
            const std::size_t n = std::size_t{1} << log;
            const detail::ntt::Roots roots = detail::ntt::twiddles(p, log);
            std::vector<std::uint32_t> a(n), b(n);
            for (std::size_t i = 0; i < n; ++i) {
                a[i] = static_cast<std::uint32_t>(rnd.length(0, 2 * p - 1));
                b[i] = static_cast<std::uint32_t>(rnd.length(0, 2 * p - 1));
            }
            for (const std::size_t count : {n / 2, n - 1}) {
                std::vector<std::uint32_t> fb = b, want_f = a, want_c = a, want_s = a;
                ref.forward_points(fb.data(), log, roots, count);
                ref.forward_points(want_f.data(), log, roots, count);
                ref.convolve_points(want_c.data(), log, roots, count, fb.data());
                ref.convolve_points(want_s.data(), log, roots, count, nullptr);
                for (Isa isa : kKernelSets) {
                    if (!detail::isa_available(isa))
                        continue;
                    const detail::ntt::Kernels& k = detail::ntt::kernels_of(isa, p);
                    std::vector<std::uint32_t> f = a, c = a, sq = a;
                    k.forward_points(f.data(), log, roots, count);
                    k.convolve_points(c.data(), log, roots, count, fb.data());
                    k.convolve_points(sq.data(), log, roots, count, nullptr);
                    for (std::size_t i = 0; i < n; ++i) {
                        const auto at = [&](const char* what) {
                            return std::string(isa_name(isa)) + ", " + std::to_string(p) + ", 2^"
                                   + std::to_string(log) + ", count " + std::to_string(count)
                                   + ", " + what + " entry " + std::to_string(i);
                        };
                        ASSERT_EQ(f[i] % p, want_f[i] % p) << at("forward");
                        ASSERT_EQ(c[i] % p, want_c[i] % p) << at("product");
                        ASSERT_EQ(sq[i] % p, want_s[i] % p) << at("square");
                    }
                }
            }
        }
    }
}

// Points enter scaled by T with T^2 N = R (mod p), so that the inverse needs
// no scaling: for both primes and every transform length they allow.
TEST(Products, EntryFactorSquaresToRadixOverLength)
{
    for (const std::uint64_t p : {detail::ntt::kPrimeA, detail::ntt::kPrimeB}) {
        const std::uint64_t r = (std::uint64_t{1} << 32) % p;
        for (int log = 0; log <= detail::ntt::kMaxLog; ++log) {
            const std::uint64_t t = detail::ntt::entry_factor(static_cast<std::uint32_t>(p), log);
            EXPECT_EQ(t * t % p * ((std::uint64_t{1} << log) % p) % p, r)
                << p << ", 2^" << log << " points";
        }
    }
}

TEST(Products, DecimalSchoolbookHoldsFullColumnsBeforeNormalize)
{
    // 99 x 99: columns 81, 162, 81, and the cell above them untouched.
    const Cells a{9, 9};
    Cells acc(4, -1);
    detail::schoolbook_column_sums(a.data(), 2, a.data(), 2, acc.data());
    EXPECT_EQ(acc, (Cells{81, 162, 81, -1}));
}

// The digit split behind every carry: eight cells of r < 10^8, on a stride
// through the whole range and at the edges of its 16-bit lanes.
TEST(Products, EightDigitsOfEveryWord)
{
    auto check = [](std::uint32_t r) {
        std::int32_t d[8];
        detail::put_eight_digits(d, r);
        std::uint32_t x = r;
        for (int k = 0; k < 8; ++k, x /= 10)
            if (d[k] != static_cast<std::int32_t>(x % 10))
                return false;
        return true;
    };
    for (std::uint32_t r = 0; r < 100000000; r += 7)
        ASSERT_TRUE(check(r)) << r;
    for (std::uint32_t r : {9999u, 10000u, 99999999u, 99990000u, 10009999u, 65535u, 65536u})
        ASSERT_TRUE(check(r)) << r;
}
