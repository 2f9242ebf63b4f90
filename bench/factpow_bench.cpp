// Benchmarks of the run and of its large operations, each beside the same
// work done with GMP and with Boost.Multiprecision's cpp_int, and a closing
// table of our time and cpp_int's over GMP's.
//
//   [FACTPOW_BENCH_KERNELS=scalar|avx2|avx512] factpow_bench [google benchmark flags]
//
// FACTPOW_BENCH_KERNELS forces one kernel set for our products (the widest
// one the processor runs otherwise); the program itself reads nothing.
#include "bigint.h"
#include "random_digits.h"
#include "gmp_text.h"
#include "bigint_probe.h"
#include "products.h"
#include "isa.h"
#include "transform/ntt.h"
#include "transform/packed.h"
#include "words/words.h"
#include "run.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The same value GMP's fastest way, as a user's own program would compute
// it: its factorial and power functions, on numbers made fresh each time
// (ours, too, builds every number of the run afresh).
void gmp_fastest_residue(mpz_t r, unsigned long n1, unsigned long n2)
{
    mpz_t x, n3;
    mpz_inits(x, n3, nullptr);
    mpz_set_str(n3, "999999999999", 10);
    mpz_fac_ui(x, n1);
    mpz_pow_ui(x, x, n2);
    mpz_sub_ui(x, x, n1 / n2);
    mpz_tdiv_r(r, x, n3);
    mpz_clears(x, n3, nullptr);
}

void BM_RunGmpFastest(benchmark::State& state)
{
    const unsigned long n1 = 400, n2 = static_cast<unsigned long>(state.range(0));
    for (auto _ : state) {
        mpz_t r;
        mpz_init(r);
        gmp_fastest_residue(r, n1, n2);
        benchmark::DoNotOptimize(r);
        mpz_clear(r);
    }
    // Timed only if it is the run's own value.
    mpz_t r;
    mpz_init(r);
    gmp_fastest_residue(r, n1, n2);
    BigInt n3, ours;
    n3.parse("999999999999", false);
    NullBuffer null_buffer;
    std::ostream out(&null_buffer);
    compute_residue(static_cast<int>(n1), static_cast<int>(n2), n3, out, ours);
    std::ostringstream text;
    text << ours;
    if (text.str() != gmp_decimal(r))
        state.SkipWithError("GMP's fastest way gave another value than the run");
    mpz_clear(r);
}

using boost::multiprecision::cpp_int;

void BM_RunCppInt(benchmark::State& state)
{
    const unsigned n1 = 400, n2 = static_cast<unsigned>(state.range(0));
    const cpp_int n3("999999999999");
    for (auto _ : state) {
        cpp_int f = 1;
        for (unsigned k = n1; k >= 1; --k)
            f *= k;
        cpp_int power = 1, base = f;
        for (unsigned c = n2;;) {
            if (c & 1)
                power *= base;
            c /= 2;
            if (c == 0)
                break;
            base *= base;
        }
        power -= n1 / n2;
        cpp_int r = power % n3;
        benchmark::DoNotOptimize(r);
    }
}

#define RUN_ARGS ->Arg(300)->Arg(256)->Arg(255)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RunOurs) RUN_ARGS;
BENCHMARK(BM_RunGmp) RUN_ARGS;
BENCHMARK(BM_RunGmpFastest) RUN_ARGS;
BENCHMARK(BM_RunCppInt) RUN_ARGS;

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

void BM_MultiplyCppInt(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const cpp_int a(random_digits(n, 1)), b(random_digits(n, 2));
    cpp_int x;
    for (auto _ : state) {
        x = a * b;
        benchmark::DoNotOptimize(x);
    }
}

void BM_SquareCppInt(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const cpp_int a(random_digits(n, 1));
    cpp_int x;
    for (auto _ : state) {
        x = a * a;
        benchmark::DoNotOptimize(x);
    }
}

// 10^3 to 10^7 digits, and the sweep from 3.5 to 9 million digits in steps
// of half a million (cpp_int only at the powers of ten: it is quadratic).
void product_sizes(benchmark::internal::Benchmark* b, bool sweep)
{
    for (std::int64_t n : {1000, 10000, 100000, 1000000, 10000000})
        b->Arg(n);
    if (sweep)
        for (std::int64_t n = 3500000; n <= 9000000; n += 500000)
            b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
void with_sweep(benchmark::internal::Benchmark* b) { product_sizes(b, true); }
void powers_of_ten(benchmark::internal::Benchmark* b) { product_sizes(b, false); }
BENCHMARK(BM_MultiplyOurs)->Apply(with_sweep);
BENCHMARK(BM_MultiplyGmp)->Apply(with_sweep);
BENCHMARK(BM_MultiplyCppInt)->Apply(powers_of_ten);
BENCHMARK(BM_SquareOurs)->Apply(with_sweep);
BENCHMARK(BM_SquareGmp)->Apply(with_sweep);
BENCHMARK(BM_SquareCppInt)->Apply(powers_of_ten);

// --- The run's final value as decimal text (its remainder: add_bench.cpp) ----------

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

BENCHMARK(BM_PrintOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintGmp)->Unit(benchmark::kMillisecond);

// --- Threshold calibration: every product path at the same lengths ---------
// (the accumulator before normalize: column sums or carried digits).

enum Path { kDecimalSchoolbook, kWordsSchoolbook, kPackedTransform };

// Operands of range(0) and range(1) nines; a square of range(0) nines for
// range(1) == 0.
void path_bench(benchmark::State& state, Path path)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const bool square = state.range(1) == 0;
    const auto m = square ? n : static_cast<std::size_t>(state.range(1));
    std::vector<std::int32_t> a(n, 9), b(m, 9), acc(n + m + 1);
    const std::int32_t* y = square ? a.data() : b.data();
    for (auto _ : state) {
        switch (path) {
        case kDecimalSchoolbook:
            bigint_detail::schoolbook_column_sums(a.data(), n, y, m, acc.data());
            break;
        case kWordsSchoolbook:
            bigint_detail::words::schoolbook_product(a.data(), n, y, m, acc.data());
            break;
        case kPackedTransform:
            bigint_detail::packed_transform_product(a.data(), n, y, m, acc.data(),
                                                    bigint_detail::ntt::kMaxLog);
            break;
        }
        benchmark::DoNotOptimize(acc.data());
    }
}
void BM_PathDecimalSchoolbook(benchmark::State& state) { path_bench(state, kDecimalSchoolbook); }
void BM_PathWordsSchoolbook(benchmark::State& state) { path_bench(state, kWordsSchoolbook); }
void BM_PathPackedTransform(benchmark::State& state) { path_bench(state, kPackedTransform); }

#define PATH_SIZES                                                                         \
    ->Args({8, 8})->Args({16, 16})->Args({24, 24})->Args({32, 32})->Args({48, 48})         \
        ->Args({64, 64})->Args({128, 128})->Args({256, 256})->Args({512, 512})             \
        ->Args({1000, 1000})->Args({1500, 1500})->Args({2000, 2000})->Args({3000, 3000})   \
        ->Args({4000, 4000})->Args({6000, 6000})->Args({8000, 8000})->Args({12000, 12000}) \
        ->Args({16000, 16000})->Args({24000, 24000})->Args({1000, 0})->Args({2000, 0})->Args({4000, 0})          \
        ->Args({8000, 0})->Args({12000, 0})->Args({8, 4000})->Args({16, 4000})             \
        ->Args({24, 4000})->Args({32, 4000})->Args({64, 4000})->Args({128, 4000})          \
        ->Args({256, 4000})->Args({1000, 20000})->Args({2000, 20000})->Args({4000, 20000}) \
        ->Args({1, 869})->Args({3, 869})->Args({3, 100})->Args({3, 30})->Args({1, 222415})  \
        ->Args({2, 16})->Args({5, 64})->Args({9, 9})->Args({9, 869})                        \
        ->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PathDecimalSchoolbook) PATH_SIZES;
BENCHMARK(BM_PathWordsSchoolbook) PATH_SIZES;
BENCHMARK(BM_PathPackedTransform) PATH_SIZES;

// --- Carry settling: cells shaped like the column sums of a 130,000-digit
// square (the decimal schoolbook's accumulator), and the settled digits that
// the packed paths leave, which normalize only confirms.

void normalize_bench(benchmark::State& state, bool settled)
{
    const std::size_t n = 130000;
    std::mt19937 engine(5);
    std::vector<std::int32_t> cells(2 * n + 1, 0);
    for (std::size_t k = 0; k + 1 < 2 * n; ++k) {
        const auto terms = static_cast<std::uint32_t>(std::min(k + 1, 2 * n - 1 - k));
        cells[k] = settled ? static_cast<std::int32_t>(engine() % 10)
                           : static_cast<std::int32_t>(20 * terms + engine() % (41 * terms));
    }
    BigInt x;
    for (auto _ : state) {
        BigIntProbe::set(x, false, cells);
        x.normalize();
        benchmark::DoNotOptimize(x);
    }
}
void BM_NormalizeColumnSums(benchmark::State& state) { normalize_bench(state, false); }
void BM_NormalizeSettled(benchmark::State& state) { normalize_bench(state, true); }
BENCHMARK(BM_NormalizeColumnSums)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NormalizeSettled)->Unit(benchmark::kMicrosecond);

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
// GMP twin ("BM_XOurs/arg" against "BM_XGmp/arg", and the run also against
// "BM_RunGmpFastest/arg").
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
        std::printf("\n%-30s %11s %11s %11s %9s %9s\n", "median ms", "ours", "GMP", "cpp_int",
                    "ours/GMP", "cpp/GMP");
        for (const auto& [name, ours] : times_) {
            const auto at = name.find("Ours");
            if (at == std::string::npos)
                continue;
            const double gmp = twin(name, at, "Gmp"), cpp = twin(name, at, "CppInt");
            if (gmp <= 0)
                continue;
            // A second GMP twin, its other base (hexadecimal text beside GMP's
            // decimal conversion of the same value), gets a row of its own.
            const double other_base = twin(name, at, "GmpDecimal");
            if (other_base > 0)
                std::printf("%-30s %11.4f %11.4f %11s %9.3f %9s\n", (name + " dec").c_str(), ours,
                            other_base, "-", ours / other_base, "-");
            if (cpp > 0)
                std::printf("%-30s %11.4f %11.4f %11.4f %9.3f %9.3f\n", name.c_str(), ours, gmp,
                            cpp, ours / gmp, cpp / gmp);
            else
                std::printf("%-30s %11.4f %11.4f %11s %9.3f %9s\n", name.c_str(), ours, gmp, "-",
                            ours / gmp, "-");
            // The run beside GMP's fastest way too ("BM_RunGmpFastest/arg").
            if (const double fastest = twin(name, at, "GmpFastest"); fastest > 0)
                std::printf("%-30s %11.4f %11.4f %11s %9.3f %9s\n",
                            (name + " (GMP fastest)").c_str(), ours, fastest, "-", ours / fastest,
                            "-");
        }
    }

private:
    // The time of the benchmark named like `name` with `other` for "Ours";
    // 0 when there is none.
    double twin(std::string name, std::size_t at, const char* other) const
    {
        name.replace(at, 4, other);
        const auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    static bigint_detail::Isa forced;
    if (const char* name = std::getenv("FACTPOW_BENCH_KERNELS")) {
        using bigint_detail::Isa;
        const std::pair<const char*, Isa> sets[] = {
            {"scalar", Isa::scalar}, {"avx2", Isa::avx2}, {"avx512", Isa::avx512}};
        bool known = false;
        for (const auto& [set, isa] : sets) {
            if (std::strcmp(name, set) == 0) {
                known = true;
                forced = isa;
            }
        }
        if (!known || !bigint_detail::isa_available(forced)) {
            std::fprintf(stderr, "FACTPOW_BENCH_KERNELS=%s: not a kernel set this processor runs\n",
                         name);
            return 1;
        }
        bigint_detail::set_forced_isa(&forced);
    }
    std::printf("kernels: %s\n", bigint_detail::chosen_isa() == bigint_detail::Isa::avx512 ? "avx512"
                                 : bigint_detail::chosen_isa() == bigint_detail::Isa::avx2 ? "avx2"
                                                                                            : "scalar");
    std::fflush(stdout);  // ahead of the reporter's own output, also into a pipe
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
