// The product through every path: schoolbook, transforms (each kernel set),
// transform blocks, and partial products beyond the 32-bit column bound.
#include "bigint_probe.h"
#include "column_sums.h"
#include "transform/ntt.h"
#include "transform/packed.h"
#include "random_operands.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<std::int32_t>;
namespace detail = bigint_detail;

// Sets the tuning for one scope and restores it.
class Tuning {
public:
    Tuning(std::size_t threshold, int log_limit = detail::ntt::kMaxLog,
           std::size_t column_limit = 23860929, const detail::Isa* isa = nullptr)
        : threshold_(detail::transform_threshold), area_(detail::transform_area),
          log_(detail::transform_log_limit), column_(detail::column_term_limit),
          packed_(detail::packed_products), isa_(detail::forced_isa)
    {
        detail::transform_threshold = threshold;
        detail::transform_area = threshold == 1 ? 0 : area_;
        detail::transform_log_limit = log_limit;
        detail::column_term_limit = column_limit;
        detail::packed_products = false;
        detail::forced_isa = isa;
    }
    ~Tuning()
    {
        detail::transform_threshold = threshold_;
        detail::transform_area = area_;
        detail::transform_log_limit = log_;
        detail::column_term_limit = column_;
        detail::packed_products = packed_;
        detail::forced_isa = isa_;
    }

private:
    std::size_t threshold_, area_;
    int log_;
    std::size_t column_;
    bool packed_;
    const detail::Isa* isa_;
};

constexpr std::size_t kSchoolbookOnly = ~std::size_t{0};

// The instruction sets whose kernels this processor runs.
std::vector<const detail::Isa*> kernel_sets()
{
    using detail::Isa;
    static constexpr Isa all[] = {Isa::scalar, Isa::avx2, Isa::avx512};
    std::vector<const Isa*> sets;
    for (const Isa& isa : all)
        if (detail::isa_available(isa))
            sets.push_back(&isa);
    return sets;
}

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

}  // namespace

TEST(ColumnSums, TransformMatchesSchoolbookCellForCell)
{
    RandomOperands rnd(test_seed());
    for (const auto* kernels : kernel_sets()) {
        for (auto [n, m] : {std::pair<std::size_t, std::size_t>{1, 1}, {3, 5}, {16, 16}, {64, 64},
                            {100, 7}, {513, 511}, {1024, 1024}, {2000, 3}, {4097, 1500},
                            // past one cache block of points: operands of at most half the
                            // points take the forward with the zero upper half skipped
                            {5000, 5000}, {9000, 4500}}) {
            // The sums overwrite what the accumulator held.
            Cells a(n), b(m), want(n + m - 1, -7), got(n + m - 1, 12345);
            for (auto& c : a)
                c = static_cast<std::int32_t>(rnd.length(0, 9));
            for (auto& c : b)
                c = static_cast<std::int32_t>(rnd.length(0, 9));
            detail::schoolbook_column_sums(a.data(), n, b.data(), m, want.data());
            for (int log_limit : {detail::ntt::kMaxLog, 6}) {  // one block, and many
                Tuning tuning(1, log_limit, 23860929, kernels);
                std::fill(got.begin(), got.end(), 12345);
                detail::transform_column_sums(a.data(), n, b.data(), m, got.data());
                EXPECT_EQ(got, want) << n << " x " << m << " in blocks of 2^" << log_limit;
            }
            Tuning tuning(1, detail::ntt::kMaxLog, 23860929, kernels);
            if (n == m) {  // the square path, one forward transform
                Cells want_square(2 * n - 1, 0);
                detail::schoolbook_column_sums(a.data(), n, a.data(), n, want_square.data());
                got.assign(2 * n - 1, 12345);
                detail::transform_column_sums(a.data(), n, a.data(), n, got.data());
                EXPECT_EQ(got, want_square) << n << " squared";
            }
        }
    }
}

// Points enter scaled by T with T^2 N = R (mod p), so that the inverse needs
// no scaling: for both primes and every transform length they allow.
TEST(Transform, EntryFactorSquaresToRadixOverLength)
{
    for (const std::uint64_t p : {detail::ntt::kPrimeA, detail::ntt::kPrimeB}) {
        const std::uint64_t r = (std::uint64_t{1} << 32) % p;
        for (int log = 0; log <= detail::ntt::kMaxLog; ++log) {
            const std::uint64_t t =
                detail::ntt::entry_factor(static_cast<std::uint32_t>(p), log);
            EXPECT_EQ(t * t % p * ((std::uint64_t{1} << log) % p) % p, r)
                << p << ", 2^" << log << " points";
        }
    }
}

TEST(ColumnSums, AllNinesReachTheLargestColumns)
{
    // 2^15 nines squared: the middle column is 81 * 2^15, the bound's shape.
    const std::size_t n = std::size_t{1} << 15;
    const Cells a(n, 9);
    Cells got(2 * n - 1, 0);
    detail::transform_column_sums(a.data(), n, a.data(), n, got.data());
    EXPECT_EQ(got[n - 1], 81 * static_cast<std::int32_t>(n));
    EXPECT_EQ(got[0], 81);
    EXPECT_EQ(got[2 * n - 2], 81);
    EXPECT_EQ(got[n / 2], 81 * static_cast<std::int32_t>(n / 2 + 1));
}

// The same product table at the default threshold, with the transform forced
// at every size, and with the schoolbook only.
TEST(Multiply, SameProductsOnEveryPath)
{
    RandomOperands rnd(test_seed() + 10);
    std::vector<std::pair<std::string, std::string>> table = {
        {"99", "99"},          {nines(64), nines(64)},     {nines(65), "9"},
        {nines(1000), nines(1000)}, {nines(1), nines(3000)},
        {"1" + std::string(300, '0'), nines(200)},  // zero cells at the bottom
        {"-" + nines(100), nines(100)},             {"-" + nines(70), "-" + nines(90)},
    };
    for (std::size_t n : {63, 64, 65, 127, 128, 129, 1023, 1024, 1025, 4096}) {
        table.emplace_back(rnd.digits(n), rnd.digits(n));
        table.emplace_back(rnd.digits(n), rnd.digits(rnd.length(1, 2 * n)));
    }
    for (const auto& [a, b] : table) {
        std::string want;
        {
            Tuning tuning(kSchoolbookOnly);
            want = product(a, b);
        }
        EXPECT_EQ(product(a, b), want) << "default, " << a.size() << " x " << b.size();
        for (const auto* kernels : kernel_sets()) {
            Tuning tuning(1, detail::ntt::kMaxLog, 23860929, kernels);
            EXPECT_EQ(product(a, b), want) << "transform, " << a.size() << " x " << b.size();
            EXPECT_EQ(product(b, a), want) << "transform, " << b.size() << " x " << a.size();
        }
    }
}

TEST(Multiply, SquaringInPlaceOnTheTransformPath)
{
    for (std::size_t n : {64, 100, 1000, 5000}) {
        EXPECT_EQ(square_in_place(nines(n)), nines_squared(n)) << n;
        EXPECT_EQ(square_in_place("-" + nines(n)), nines_squared(n)) << "-" << n;
    }
}

TEST(Multiply, SignAndZeroRulesOnTheTransformPath)
{
    Tuning tuning(1);
    BigInt zero = from_int(0), x = from_decimal(nines(500)), neg = from_decimal("-" + nines(500));
    BigInt p;
    p = zero;
    p *= neg;
    EXPECT_EQ(cells(p), Cells{0});
    EXPECT_TRUE(p.is_negative()) << "0 x (-y) keeps the flag of the xor";
    p = neg;
    p *= neg;
    EXPECT_FALSE(p.is_negative());
    EXPECT_EQ(decimal(p), nines_squared(500));
    p = x;
    p *= neg;
    EXPECT_TRUE(p.is_negative());
    p = x;
    p *= zero;
    EXPECT_EQ(decimal(p), "0");
}

TEST(Multiply, TransformBlocksWhenOneTransformIsTooShort)
{
    // 2^6-point transforms: every product here is cut into blocks.
    RandomOperands rnd(test_seed() + 20);
    for (auto [n, m] : {std::pair<std::size_t, std::size_t>{40, 40}, {33, 200}, {500, 20},
                        {300, 300}, {1000, 63}}) {
        const std::string a = rnd.digits(n), b = rnd.digits(m);
        std::string want;
        {
            Tuning tuning(kSchoolbookOnly);
            want = product(a, b);
        }
        for (const auto* kernels : kernel_sets()) {
            Tuning tuning(1, 6, 23860929, kernels);
            EXPECT_EQ(product(a, b), want) << n << " x " << m;
        }
        Tuning tuning(1, 6);
        std::string sq_want;
        {
            Tuning school(kSchoolbookOnly);
            sq_want = square_in_place(a);
        }
        EXPECT_EQ(square_in_place(a), sq_want) << n << " squared in blocks";
    }
}

TEST(Multiply, PartialProductsBeyondTheColumnBound)
{
    // A column bound of 50 cells forces the pieces path on small operands.
    RandomOperands rnd(test_seed() + 30);
    for (auto [n, m] : {std::pair<std::size_t, std::size_t>{51, 51}, {120, 300}, {777, 101}}) {
        const std::string a = rnd.digits(n), b = rnd.digits(m);
        std::string want;
        {
            Tuning tuning(kSchoolbookOnly);
            want = product(a, b);
        }
        {
            Tuning tuning(kSchoolbookOnly, detail::ntt::kMaxLog, 50);
            EXPECT_EQ(product(a, b), want) << n << " x " << m << " schoolbook pieces";
        }
        Tuning tuning(1, 7, 50);
        EXPECT_EQ(product(a, b), want) << n << " x " << m << " transform pieces";
        EXPECT_EQ(square_in_place(nines(n)), nines_squared(n));
    }
}

// Found while writing the column-sum table: a 1 x 1 product asked for a
// transform of 2^0 points, whose plan had blocks of no cells.
TEST(Regression, TransformOfSingleCellOperands)
{
    const Cells a{7}, b{8};
    Cells got(1, 0);
    detail::transform_column_sums(a.data(), 1, b.data(), 1, got.data());
    EXPECT_EQ(got, Cells{56});
    Tuning tuning(1);
    EXPECT_EQ(product("7", "8"), "56");
    EXPECT_EQ(square_in_place("9"), "81");
}
