// Benchmarks of the run and of its large operations, each beside the same
// work done with GMP, and a closing table of our time over GMP's.
//
//   factpow_bench [google benchmark flags]
#include "bigint.h"
#include "bigint_probe.h"
#include "column_sums.h"
#include "transform/ntt.h"
#include "run.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

std::string random_digits(std::size_t n, unsigned seed)
{
    std::mt19937 engine(seed);
    std::string s(n, '0');
    for (char& c : s)
        c = static_cast<char>('0' + engine() % 10);
    s[0] = '7';
    return s;
}

// --- The whole computation ---------------------------------------------------

void BM_RunOurs(benchmark::State& state)
{
    const int n1 = 400, n2 = static_cast<int>(state.range(0));
    BigInt n3;
    n3.parse("999999999999", false);
    NullBuffer null_buffer;
    std::ostream out(&null_buffer);
    for (auto _ : state) {
        BigInt residue;
        compute_residue(n1, n2, n3, out, residue);
        benchmark::DoNotOptimize(residue);
    }
}

// The same sequence of operations: factorial by repeated products, power by
// right-to-left squaring without the last square, difference, remainder.
void BM_RunGmp(benchmark::State& state)
{
    const unsigned n1 = 400, n2 = static_cast<unsigned>(state.range(0));
    mpz_t f, power, base, q, n3, r;
    mpz_inits(f, power, base, q, n3, r, nullptr);
    mpz_set_str(n3, "999999999999", 10);
    for (auto _ : state) {
        mpz_set_ui(f, 1);
        for (unsigned k = n1; k >= 1; --k)
            mpz_mul_ui(f, f, k);
        mpz_set_ui(power, 1);
        mpz_set(base, f);
        for (unsigned c = n2;;) {
            if (c & 1)
                mpz_mul(power, power, base);
            c /= 2;
            if (c == 0)
                break;
            mpz_mul(base, base, base);
        }
        mpz_set_ui(q, n1 / n2);
        mpz_sub(power, power, q);
        mpz_tdiv_r(r, power, n3);
        benchmark::DoNotOptimize(r);
    }
    mpz_clears(f, power, base, q, n3, r, nullptr);
}

BENCHMARK(BM_RunOurs)->Arg(300)->Arg(256)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunGmp)->Arg(300)->Arg(256)->Arg(255)->Unit(benchmark::kMillisecond);

// --- Products and squares of n digits -------------------------------------------

void BM_MultiplyOurs(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    BigInt a, b, x;
    a.parse(random_digits(n, 1), false);
    b.parse(random_digits(n, 2), false);
    for (auto _ : state) {
        x = a;
        x *= b;
        benchmark::DoNotOptimize(x);
    }
}

void BM_MultiplyGmp(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    mpz_t a, b, x;
    mpz_inits(a, b, x, nullptr);
    mpz_set_str(a, random_digits(n, 1).c_str(), 10);
    mpz_set_str(b, random_digits(n, 2).c_str(), 10);
    for (auto _ : state) {
        mpz_mul(x, a, b);
        benchmark::DoNotOptimize(x);
    }
    mpz_clears(a, b, x, nullptr);
}

void BM_SquareOurs(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    BigInt a, x;
    a.parse(random_digits(n, 1), false);
    for (auto _ : state) {
        x = a;
        x *= x;
        benchmark::DoNotOptimize(x);
    }
}

void BM_SquareGmp(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    mpz_t a, x;
    mpz_inits(a, x, nullptr);
    mpz_set_str(a, random_digits(n, 1).c_str(), 10);
    for (auto _ : state) {
        mpz_mul(x, a, a);
        benchmark::DoNotOptimize(x);
    }
    mpz_clears(a, x, nullptr);
}

#define PRODUCT_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_MultiplyOurs) PRODUCT_SIZES;
BENCHMARK(BM_MultiplyGmp) PRODUCT_SIZES;
BENCHMARK(BM_SquareOurs) PRODUCT_SIZES;
BENCHMARK(BM_SquareGmp) PRODUCT_SIZES;

// --- The run's final value: remainder and decimal text -----------------------------

// (400!)^300 - 1, the 260,642-digit dividend of the largest run.
const std::string& largest_value()
{
    static const std::string text = [] {
        mpz_t f;
        mpz_init(f);
        mpz_fac_ui(f, 400);
        mpz_pow_ui(f, f, 300);
        mpz_sub_ui(f, f, 1);
        char* s = mpz_get_str(nullptr, 10, f);
        std::string t(s);
        void (*release)(void*, std::size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(s, t.size() + 1);
        mpz_clear(f);
        return t;
    }();
    return text;
}

void BM_ModuloOurs(benchmark::State& state)
{
    BigInt v, d, x;
    v.parse(largest_value(), false);
    d.parse("999999999999", false);
    for (auto _ : state) {
        x = v;
        x.modulo(d);
        benchmark::DoNotOptimize(x);
    }
}

void BM_ModuloGmp(benchmark::State& state)
{
    mpz_t v, d, r;
    mpz_inits(v, d, r, nullptr);
    mpz_set_str(v, largest_value().c_str(), 10);
    mpz_set_str(d, "999999999999", 10);
    for (auto _ : state) {
        mpz_tdiv_r(r, v, d);
        benchmark::DoNotOptimize(r);
    }
    mpz_clears(v, d, r, nullptr);
}

void BM_PrintOurs(benchmark::State& state)
{
    BigInt v;
    v.parse(largest_value(), false);
    std::ostringstream out;
    for (auto _ : state) {
        out.str(std::string());
        out << v;
        benchmark::DoNotOptimize(out);
    }
}

void BM_PrintGmp(benchmark::State& state)
{
    mpz_t v;
    mpz_init(v);
    mpz_set_str(v, largest_value().c_str(), 10);
    std::vector<char> text(mpz_sizeinbase(v, 10) + 2);
    for (auto _ : state) {
        mpz_get_str(text.data(), 10, v);
        benchmark::DoNotOptimize(text.data());
    }
    mpz_clear(v);
}

BENCHMARK(BM_ModuloOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuloGmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintGmp)->Unit(benchmark::kMillisecond);

// --- Threshold calibration: both column-sum methods at the same lengths ----------

void column_sums_bench(benchmark::State& state, bool transform)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto m = static_cast<std::size_t>(state.range(1));
    std::vector<std::int32_t> a(n, 9), b(m, 9), acc(n + m + 1);
    for (auto _ : state) {
        std::fill(acc.begin(), acc.end(), 0);
        if (transform)
            bigint_detail::transform_column_sums(a.data(), n, b.data(), m, acc.data());
        else
            bigint_detail::schoolbook_column_sums(a.data(), n, b.data(), m, acc.data());
        benchmark::DoNotOptimize(acc.data());
    }
}
void BM_ColumnsSchoolbook(benchmark::State& state) { column_sums_bench(state, false); }
void BM_ColumnsTransform(benchmark::State& state) { column_sums_bench(state, true); }

#define THRESHOLD_SIZES                                                                    \
    ->Args({16, 16})->Args({32, 32})->Args({40, 40})->Args({48, 48})->Args({64, 64})       \
        ->Args({96, 96})->Args({128, 128})->Args({256, 256})->Args({8, 4000})              \
        ->Args({16, 4000})->Args({24, 4000})->Args({32, 4000})->Args({64, 4000})           \
        ->Args({128, 4000})->Args({256, 4000})
BENCHMARK(BM_ColumnsSchoolbook) THRESHOLD_SIZES;
BENCHMARK(BM_ColumnsTransform) THRESHOLD_SIZES;

// --- Carry settling: the column sums of a 130,000 x 130,000-digit product ------
// (each repetition copies them in first, about a tenth of the time).

void BM_Normalize(benchmark::State& state)
{
    const std::size_t n = 130000;
    const std::string a = random_digits(n, 5), b = random_digits(n, 6);
    std::vector<std::int32_t> da(n), db(n), sums(2 * n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        da[i] = a[n - 1 - i] - '0';
        db[i] = b[n - 1 - i] - '0';
    }
    bigint_detail::column_sums(da.data(), n, db.data(), n, sums.data());
    BigInt x;
    for (auto _ : state) {
        BigIntProbe::set(x, false, sums);
        x.normalize();
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_Normalize)->Unit(benchmark::kMicrosecond);

// --- Transform kernels: one forward and one inverse of 2^log points -------------

void BM_Transform(benchmark::State& state)
{
    namespace ntt = bigint_detail::ntt;
    const int log = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> a(std::size_t{1} << log);
    std::mt19937 engine(1);
    for (std::uint32_t& x : a)
        x = static_cast<std::uint32_t>(engine() % ntt::kPrimeA);
    const ntt::Roots w = ntt::twiddles(ntt::kPrimeA, log);
    const ntt::Kernels& k = ntt::kernels(ntt::kPrimeA);
    for (auto _ : state) {
        k.forward(a.data(), log, w);
        k.inverse(a.data(), log, w);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_Transform)->Arg(12)->Arg(14)->Arg(16)->Arg(18)->Arg(20)->Unit(benchmark::kMicrosecond);

// Collects the real times so that each of our benchmarks can be set beside its
// GMP twin ("BM_XOurs/arg" against "BM_XGmp/arg").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times_[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const
    {
        std::printf("\n%-34s %12s %12s %9s\n", "ours / GMP", "ours", "GMP", "ratio");
        for (const auto& [name, ours] : times_) {
            const auto at = name.find("Ours");
            if (at == std::string::npos)
                continue;
            std::string twin = name;
            twin.replace(at, 4, "Gmp");
            const auto it = times_.find(twin);
            if (it == times_.end())
                continue;
            std::printf("%-34s %12.4f %12.4f %9.3f\n", name.c_str(), ours, it->second,
                        ours / it->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
