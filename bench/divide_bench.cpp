// Division benchmarks, each beside GMP's and cpp_int's same work (the
// closing table of factpow_bench.cpp pairs BM_XOurs with BM_XGmp and
// BM_XCppInt): 2n by n digits, and long dividends by short divisors. Ours
// includes copying the dividend into the receiver, which GMP does not need.
#include "bigint.h"
#include "division/division.h"
#include "isa.h"
#include "random_digits.h"
#include "tuning.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using boost::multiprecision::cpp_int;

// range(0) dividend digits by range(1) divisor digits.
void BM_DivideOurs(benchmark::State& state)
{
    BigInt a, b, q, r;
    a.parse(random_digits(static_cast<std::size_t>(state.range(0)), 3), false);
    b.parse(random_digits(static_cast<std::size_t>(state.range(1)), 4), false);
    for (auto _ : state) {
        q = a;
        q.divide(b, r);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(r);
    }
}

void BM_DivideGmp(benchmark::State& state)
{
    mpz_t a, b, q, r;
    mpz_inits(a, b, q, r, nullptr);
    mpz_set_str(a, random_digits(static_cast<std::size_t>(state.range(0)), 3).c_str(), 10);
    mpz_set_str(b, random_digits(static_cast<std::size_t>(state.range(1)), 4).c_str(), 10);
    for (auto _ : state) {
        mpz_tdiv_qr(q, r, a, b);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(r);
    }
    mpz_clears(a, b, q, r, nullptr);
}

void BM_DivideCppInt(benchmark::State& state)
{
    const cpp_int a(random_digits(static_cast<std::size_t>(state.range(0)), 3));
    const cpp_int b(random_digits(static_cast<std::size_t>(state.range(1)), 4));
    cpp_int q, r;
    for (auto _ : state) {
        divide_qr(a, b, q, r);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(r);
    }
}

// 2n by n from 10^2 to 10^7 digits; 10^5 and 10^6 digits by 30 and by 1000.
// cpp_int, which is quadratic, up to 10^5 digits.
void division_sizes(benchmark::internal::Benchmark* b, std::int64_t largest)
{
    for (std::int64_t n = 100; n <= std::min<std::int64_t>(largest, 10000000); n *= 10)
        b->Args({2 * n, n});
    for (std::int64_t n : {100000, 1000000})
        for (std::int64_t m : {30, 1000})
            if (n <= largest || m == 30)
                b->Args({n, m});
    b->Unit(benchmark::kMicrosecond);
}
void all_sizes(benchmark::internal::Benchmark* b) { division_sizes(b, 10000000); }
void cpp_int_sizes(benchmark::internal::Benchmark* b) { division_sizes(b, 100000); }
BENCHMARK(BM_DivideOurs)->Apply(all_sizes);
BENCHMARK(BM_DivideGmp)->Apply(all_sizes);
BENCHMARK(BM_DivideCppInt)->Apply(cpp_int_sizes);

// --- Threshold calibration: each long-division path at the same lengths ----

// range(0) dividend digits by range(1), with the Newton path from 10 cells
// (newton) or never (schoolbook).
void division_path_bench(benchmark::State& state, bool newton)
{
    namespace detail = bigint_detail;
    std::size_t saved[3];
    std::copy(std::begin(detail::newton_division_threshold), std::end(detail::newton_division_threshold), saved);
    std::fill(std::begin(detail::newton_division_threshold), std::end(detail::newton_division_threshold),
              newton ? detail::division::kMinDivisorCells : std::numeric_limits<std::size_t>::max());
    BM_DivideOurs(state);
    std::copy(std::begin(saved), std::end(saved), std::begin(detail::newton_division_threshold));
}
void BM_DividePathSchoolbook(benchmark::State& state) { division_path_bench(state, false); }
void BM_DividePathNewton(benchmark::State& state) { division_path_bench(state, true); }

void path_sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t m : {150, 200, 300, 400, 500, 700, 1000, 1400, 2000, 3000, 5000, 7000, 10000, 14000})
        for (std::int64_t ratio : {2, 8})
            b->Args({ratio * m, m});
    for (std::int64_t m : {700, 1000, 1400})
        b->Args({100 * m, m});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_DividePathSchoolbook)->Apply(path_sizes);
BENCHMARK(BM_DividePathNewton)->Apply(path_sizes);

}  // namespace
