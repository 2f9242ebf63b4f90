// The transforms at their bounds: the longest length the two primes allow,
// the plans that cut products to it, transforms of that length on every
// kernel set, and the twiddles whose Shoup quotient needs its correction.
#include "isa.h"
#include "kernel_sets.h"
#include "random_operands.h"
#include "transform/ntt.h"
#include "transform/plan.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace detail = bigint_detail;
namespace ntt = bigint_detail::ntt;
using detail::Isa;

std::uint64_t power_mod(std::uint64_t b, std::uint64_t e, std::uint64_t p)
{
    std::uint64_t r = 1;
    for (b %= p; e != 0; e >>= 1, b = b * b % p)
        if (e & 1)
            r = r * b % p;
    return r;
}

int two_adic_order(std::uint64_t x)
{
    int k = 0;
    for (; x % 2 == 0; x /= 2)
        ++k;
    return k;
}

}  // namespace

// A transform of 2^k points modulo p needs a primitive 2^k-th root of unity,
// which exists for 2^k dividing p - 1: the longest transform is the smaller
// 2-adic order of the two primes less one, and the generator's root of that
// order is primitive (its half power is -1).
TEST(Transform, LongestLengthIsTheSmallerTwoAdicOrderOfThePrimes)
{
    EXPECT_EQ(ntt::kMaxLog, std::min(two_adic_order(ntt::kPrimeA - 1), two_adic_order(ntt::kPrimeB - 1)));
    for (const std::uint64_t p : {ntt::kPrimeA, ntt::kPrimeB}) {
        const std::uint64_t root = power_mod(3, (p - 1) >> ntt::kMaxLog, p);
        EXPECT_EQ(power_mod(root, std::uint64_t{1} << (ntt::kMaxLog - 1), p), p - 1) << p;
    }
    EXPECT_LE(detail::transform_log_limit, ntt::kMaxLog) << "products would ask for longer transforms";
}

// Plans at the longest length: at most 2^limit points, and no block product
// wrapping around (a_block + b_block - 1 <= 2^log), just below, at and past
// one transform's reach and far past it, products and squares.
TEST(Transform, PlansNeverPassTheLongestLengthNorWrap)
{
    const std::size_t longest = std::size_t{1} << ntt::kMaxLog;
    struct Case {
        std::size_t n, m;
        bool square;
    };
    const Case cases[] = {
        {longest / 2, longest / 2, true},      // n + m - 1 below 2^23: one block
        {longest / 2 + 1, longest / 2, false},  // exactly 2^23 columns
        {longest / 2 + 1, longest / 2 + 1, true},  // one column past
        {longest, 1000, false},
        {3 * longest, 3 * longest, true},
        {5 * longest + 7, longest / 3, false},
    };
    for (const Case& c : cases) {
        for (const int limit : {ntt::kMaxLog, ntt::kMaxLog - 3}) {
            const ntt::Plan plan = ntt::choose_plan(c.n, c.m, c.square, limit);
            const std::size_t size = std::size_t{1} << plan.log;
            EXPECT_LE(plan.log, limit) << c.n << " x " << c.m;
            EXPECT_GE(plan.a_block, 1u);
            EXPECT_GE(plan.b_block, 1u);
            EXPECT_LE(plan.a_block + plan.b_block - 1, size) << c.n << " x " << c.m << ", 2^" << plan.log;
            if (c.n + c.m - 1 > (std::size_t{1} << limit)) {
                EXPECT_TRUE(plan.a_block < c.n || plan.b_block < c.m) << "one block would wrap";
            }
        }
    }
    // Within one transform's reach a product is a single block.
    const ntt::Plan one = ntt::choose_plan(longest / 2 + 1, longest / 2, false, ntt::kMaxLog);
    EXPECT_EQ(one.log, ntt::kMaxLog);
    EXPECT_GE(one.a_block, longest / 2 + 1);
    EXPECT_GE(one.b_block, longest / 2);
}

// A transform of the longest length, whose top levels are past the twiddle
// table (their twiddles made as the butterflies run): the inverse of the
// forward yields N times the points in reversed order, for both primes on
// every kernel set.
TEST(Transform, InverseUndoesForwardAtTheLongestLength)
{
    const int log = ntt::kMaxLog;
    const std::size_t n = std::size_t{1} << log;
    for (const std::uint32_t p : {ntt::kPrimeA, ntt::kPrimeB}) {
        std::vector<std::uint32_t> points(n);
        for (std::size_t i = 0; i < n; ++i)  // a scramble of the whole range below p
            points[i] = static_cast<std::uint32_t>((i * std::uint64_t{2654435761u} + 12345) % p);
        const ntt::Roots roots = ntt::twiddles(p, log);
        const std::uint64_t scale = n % p;
        for (Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            std::vector<std::uint32_t> a = points;
            const ntt::Kernels& k = ntt::kernels_of(isa, p);
            k.forward(a.data(), log, roots);
            k.inverse(a.data(), log, roots);
            std::size_t wrong = 0, first = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (a[i] % p != scale * points[(n - i) % n] % p && wrong++ == 0)
                    first = i;
            }
            EXPECT_EQ(wrong, 0u) << isa_name(isa) << ", " << p << ", first wrong entry " << first;
        }
    }
}

// floor(w 2^32 / p) for the twiddles whose double-precision estimate
// w (2^32 / p) comes out one too high (the only ones of the tables up to the
// longest length; none comes out low): the quotient itself, the table's
// entry at each level the twiddle appears on (entry len + j holds r^j for r
// a primitive 2 len-th root), and Shoup's product with it for the largest
// x < 2^32 with x w = -1 (mod p). A quotient one too high exceeds w 2^32 / p
// by (p - w 2^32 mod p) / p, so floor(x w' / 2^32) passes floor(x w / p)
// where x w mod p is that close to p: the product would wrap below zero.
TEST(Transform, ShoupQuotientOfTwiddlesWhoseEstimateIsOneTooHigh)
{
    struct Case {
        std::uint32_t p;
        int level;  // log2 of len
        std::size_t j;
        std::uint32_t w;
    };
    const Case cases[] = {
        {ntt::kPrimeA, 20, 295324, 752582713},
        {ntt::kPrimeA, 21, 590648, 752582713},
        {ntt::kPrimeA, 22, 1181296, 752582713},
        {ntt::kPrimeA, 20, 737897, 914407480},
        {ntt::kPrimeA, 22, 2951588, 914407480},
        {ntt::kPrimeA, 22, 1998291, 407486526},
        {ntt::kPrimeB, 22, 3419755, 212860929},
    };
    for (const Case& c : cases) {
        const std::uint64_t exact = (std::uint64_t{c.w} << 32) / c.p;
        const std::uint32_t q = c.p == ntt::kPrimeA ? ntt::Field<ntt::kPrimeA>::shoup_quotient(c.w)
                                                    : ntt::Field<ntt::kPrimeB>::shoup_quotient(c.w);
        EXPECT_EQ(q, exact) << c.p << ", w " << c.w;

        const std::size_t len = std::size_t{1} << c.level;
        const std::uint64_t r = power_mod(3, (c.p - 1) / (2 * len), c.p);
        ASSERT_EQ(power_mod(r, c.j, c.p), c.w) << "fixture: r^j at level 2^" << c.level;
        const ntt::Roots roots = ntt::twiddles(c.p, ntt::kMaxLog);
        if (c.level < ntt::kTableLog) {
            EXPECT_EQ(roots.w[len + c.j], c.w) << c.p << ", level 2^" << c.level << ", j " << c.j;
            EXPECT_EQ(roots.q[len + c.j], exact) << c.p << ", level 2^" << c.level << ", j " << c.j;
        } else {  // an untabulated level: its root in Montgomery's form
            EXPECT_EQ(roots.level[c.level].lanes[1], (r << 32) % c.p)
                << c.p << ", level 2^" << c.level;
        }

        const std::uint64_t x0 = c.p - power_mod(c.w, c.p - 2, c.p);  // x0 w = -1 (mod p)
        const auto x = static_cast<std::uint32_t>(x0 + (0xffffffffu - x0) / c.p * c.p);
        const std::uint32_t y = c.p == ntt::kPrimeA ? ntt::Field<ntt::kPrimeA>::mul_shoup(x, c.w, q)
                                                    : ntt::Field<ntt::kPrimeB>::mul_shoup(x, c.w, q);
        EXPECT_LT(y, 2 * c.p) << c.p << ", w " << c.w << ", x " << x;
        EXPECT_EQ(y % c.p, c.p - 1) << c.p << ", w " << c.w << ", x " << x;
    }
}

// Columns at the edges of [0, A B) from residues anywhere in the lazy range
// [0, 4p), at both ends of the reversed order (entry 0, then size - j).
TEST(Transform, JoinKernelsReconstructColumnsAtTheBounds)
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

// The inverse of the forward transform, with the same roots, yields N times
// the points in reversed order (output n holds N a[(N - n) mod N]): for every
// kernel set and both primes, at lengths below and past the blocks the
// vector kernels take depth first.
TEST(Transform, InverseUndoesForward)
{
    RandomOperands rnd(50);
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

namespace {

// n residues below 2p, as the transforms take them.
std::vector<std::uint32_t> residues(RandomOperands& rnd, std::size_t n, std::uint32_t p)
{
    std::vector<std::uint32_t> v(n);
    for (std::uint32_t& x : v)
        x = static_cast<std::uint32_t>(rnd.length(0, 2 * p - 1));
    return v;
}

}  // namespace

// Every kernel set's transforms (the portable set's are SSE2 on x86) against
// the portable C++ kernels, residue for residue modulo p: forward points and
// convolutions with and without a zero upper half, products and squares, the
// product of two kept forward transforms, at lengths below a register pair,
// inside one cache block, past it, and with one or two levels past the
// twiddle table.
TEST(Transform, KernelsAgreeWithThePortableOnes)
{
    RandomOperands rnd(60);
    for (const std::uint32_t p : {detail::ntt::kPrimeA, detail::ntt::kPrimeB}) {
        const detail::ntt::Kernels& ref = detail::ntt::portable_kernels(p);
        for (int log : {3, 6, 15, detail::ntt::kTableLog + 1, detail::ntt::kTableLog + 2}) {
            const std::size_t n = std::size_t{1} << log;
            const detail::ntt::Roots roots = detail::ntt::twiddles(p, log);
            const std::vector<std::uint32_t> a = residues(rnd, n, p), b = residues(rnd, n, p);
            for (const std::size_t count : {n / 2, n - 1}) {
                std::vector<std::uint32_t> fb = b, want_f = a, want_c = a, want_s = a;
                ref.forward_points(fb.data(), log, roots, count);
                ref.forward_points(want_f.data(), log, roots, count);
                ref.convolve_points(want_c.data(), log, roots, count, fb.data());
                ref.convolve_points(want_s.data(), log, roots, count, nullptr);
                // A sum of pointwise products, one of them doubled (a diagonal).
                std::vector<std::uint32_t> want_d(n);
                ref.multiply_add(want_d.data(), nullptr, want_f.data(), fb.data(), n, false);
                ref.multiply_add(want_d.data(), want_d.data(), want_f.data(), want_f.data(), n,
                                 true);
                for (Isa isa : kKernelSets) {
                    if (!detail::isa_available(isa))
                        continue;
                    const detail::ntt::Kernels& k = detail::ntt::kernels_of(isa, p);
                    std::vector<std::uint32_t> f = a, c = a, sq = a;
                    k.forward_points(f.data(), log, roots, count);
                    k.convolve_points(c.data(), log, roots, count, fb.data());
                    k.convolve_points(sq.data(), log, roots, count, nullptr);
                    // Kept forward transforms multiplied and inverted: the convolution.
                    std::vector<std::uint32_t> kept(n);
                    k.product_inverse(kept.data(), f.data(), fb.data(), log, roots);
                    std::vector<std::uint32_t> d(n);
                    k.multiply_add(d.data(), nullptr, f.data(), fb.data(), n, false);
                    k.multiply_add(d.data(), d.data(), f.data(), f.data(), n, true);
                    for (std::size_t i = 0; i < n; ++i) {
                        const auto at = [&](const char* what) {
                            return std::string(isa_name(isa)) + ", " + std::to_string(p) + ", 2^"
                                   + std::to_string(log) + ", count " + std::to_string(count)
                                   + ", " + what + " entry " + std::to_string(i);
                        };
                        ASSERT_EQ(f[i] % p, want_f[i] % p) << at("forward");
                        ASSERT_EQ(c[i] % p, want_c[i] % p) << at("product");
                        ASSERT_EQ(sq[i] % p, want_s[i] % p) << at("square");
                        ASSERT_EQ(kept[i] % p, want_c[i] % p) << at("kept transforms' product");
                        ASSERT_LT(d[i], 2 * p) << at("sum of products");
                        ASSERT_EQ(d[i] % p, want_d[i] % p) << at("sum of products");
                    }
                }
            }
        }
    }
}

// A transform cut for threads (the top two levels by ranges of butterfly
// groups, then each quarter on its own, then the inverse's top levels by
// ranges) equals the whole one, for every kernel set, with the top levels in
// the table and past it, and the upper half zero or not.
TEST(Transform, TopLevelsByRangesThenQuartersEqualTheWholeTransform)
{
    RandomOperands rnd(61);
    for (const std::uint32_t p : {detail::ntt::kPrimeA, detail::ntt::kPrimeB}) {
        for (int log : {10, 13, detail::ntt::kTableLog + 2}) {
            const std::size_t n = std::size_t{1} << log, q = n / 4;
            const detail::ntt::Roots roots = detail::ntt::twiddles(p, log);
            const std::vector<std::uint32_t> a = residues(rnd, n, p), b = residues(rnd, n, p);
            for (const std::size_t count : {n / 2, n - 3}) {
                std::vector<std::pair<std::string, const detail::ntt::Kernels*>> sets = {
                    {"portable", &detail::ntt::portable_kernels(p)}};
                for (Isa isa : kKernelSets)
                    if (detail::isa_available(isa))
                        sets.emplace_back(isa_name(isa), &detail::ntt::kernels_of(isa, p));
                for (const auto& set : sets) {
                    // Named, not a structured binding: clang 14 (the ARM64
                    // build's compiler) cannot capture a binding in a lambda.
                    const std::string& name = set.first;
                    const detail::ntt::Kernels& k = *set.second;
                    std::vector<std::uint32_t> fb = b, want_f = a, want_c = a;
                    k.forward_points(fb.data(), log, roots, n);
                    k.forward_points(want_f.data(), log, roots, count);
                    k.convolve_points(want_c.data(), log, roots, count, fb.data());
                    std::vector<std::uint32_t> f = a, c = a;
                    // Three uneven ranges, the middle one first.
                    const std::size_t cuts[] = {0, 64, q - 64, q};
                    for (const int r : {1, 0, 2}) {
                        k.forward_top(f.data(), log, roots, count, cuts[r], cuts[r + 1]);
                        k.forward_top(c.data(), log, roots, count, cuts[r], cuts[r + 1]);
                    }
                    for (std::size_t i = 4; i-- > 0;) {
                        k.forward(f.data() + i * q, log - 2, roots);
                        k.convolve_points(c.data() + i * q, log - 2, roots, q,
                                          fb.data() + i * q);
                    }
                    for (const int r : {2, 0, 1})
                        k.inverse_top(c.data(), log, roots, cuts[r], cuts[r + 1]);
                    for (std::size_t i = 0; i < n; ++i) {
                        const auto at = [&](const char* what) {
                            return name + ", " + std::to_string(p) + ", 2^"
                                   + std::to_string(log) + ", count " + std::to_string(count)
                                   + ", " + what + " entry " + std::to_string(i);
                        };
                        ASSERT_EQ(f[i] % p, want_f[i] % p) << at("forward");
                        ASSERT_EQ(c[i] % p, want_c[i] % p) << at("product");
                    }
                }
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
            const std::uint64_t t = detail::ntt::entry_factor(static_cast<std::uint32_t>(p), log);
            EXPECT_EQ(t * t % p * ((std::uint64_t{1} << log) % p) % p, r)
                << p << ", 2^" << log << " points";
        }
    }
}
