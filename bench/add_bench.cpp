// The linear operations at 10^3 to 10^6 digits, each beside GMP and cpp_int
// (their times join factpow_bench's closing table): +=, -= and
// greater_magnitude of equal operands, and modulo by a 12-digit divisor, also
// of the run's largest dividend, (400!)^300 - 1.
//
// modulo works in place, so each library's remainder is taken of a copy
// made while the clock is paused, the same pause in every loop.
#include "bigint.h"
#include "gmp_text.h"
#include "random_digits.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmp.h>

#include <string>

namespace {

using boost::multiprecision::cpp_int;

void sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {1000, 10000, 100000, 1000000})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

// --- x += b and x -= b, repeated ---------------------------------------------------

// The receiver is 10^(n + 12) plus n random digits, so that a run of up to
// 10^12 additions or subtractions of the n-digit b keeps its length and sign;
// b has runs of nines, so that carries and borrows cross stretches of cells.
std::string receiver(std::size_t n) { return "1" + std::string(12, '0') + random_digits(n, 1); }

std::string addend(std::size_t n)
{
    std::string s = random_digits(n, 2);
    for (std::size_t i = 0; i + 40 < n; i += 97)
        s.replace(i, 40, 40, '9');
    return s;
}

// The receiver and b as each library reads decimal text: ours, cpp_int.
void read(BigInt& x, const std::string& text) { x.parse(text, false); }
void read(cpp_int& x, const std::string& text) { x = cpp_int(text); }

template <bool Add, class Int>
void sum(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    Int x, b;
    read(x, receiver(n));
    read(b, addend(n));
    for (auto _ : state) {
        if (Add)
            x += b;
        else
            x -= b;
        benchmark::DoNotOptimize(x);
    }
}

template <bool Add>
void sum_gmp(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    mpz_t x, b;
    mpz_init_set_str(x, receiver(n).c_str(), 10);
    mpz_init_set_str(b, addend(n).c_str(), 10);
    for (auto _ : state) {
        if (Add)
            mpz_add(x, x, b);
        else
            mpz_sub(x, x, b);
        benchmark::DoNotOptimize(x);
    }
    mpz_clears(x, b, nullptr);
}

void BM_AddOurs(benchmark::State& state) { sum<true, BigInt>(state); }
void BM_AddGmp(benchmark::State& state) { sum_gmp<true>(state); }
void BM_AddCppInt(benchmark::State& state) { sum<true, cpp_int>(state); }
void BM_SubtractOurs(benchmark::State& state) { sum<false, BigInt>(state); }
void BM_SubtractGmp(benchmark::State& state) { sum_gmp<false>(state); }
void BM_SubtractCppInt(benchmark::State& state) { sum<false, cpp_int>(state); }
BENCHMARK(BM_AddOurs)->Apply(sizes);
BENCHMARK(BM_AddGmp)->Apply(sizes);
BENCHMARK(BM_AddCppInt)->Apply(sizes);
BENCHMARK(BM_SubtractOurs)->Apply(sizes);
BENCHMARK(BM_SubtractGmp)->Apply(sizes);
BENCHMARK(BM_SubtractCppInt)->Apply(sizes);

// --- Comparison of equal operands: every cell is read ------------------------------

void BM_CompareOurs(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    BigInt a, b;
    a.parse(random_digits(n, 1), false);
    b.parse(random_digits(n, 1), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.greater_magnitude(b, true));
}

void BM_CompareGmp(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    mpz_t a, b;
    mpz_init_set_str(a, random_digits(n, 1).c_str(), 10);
    mpz_init_set_str(b, random_digits(n, 1).c_str(), 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(mpz_cmpabs(a, b));
    mpz_clears(a, b, nullptr);
}

void BM_CompareCppInt(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const cpp_int a(random_digits(n, 1)), b(random_digits(n, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.compare(b));
}

BENCHMARK(BM_CompareOurs)->Apply(sizes);
BENCHMARK(BM_CompareGmp)->Apply(sizes);
BENCHMARK(BM_CompareCppInt)->Apply(sizes);

// --- Remainder by a 12-digit divisor: of n random digits, and of the run's
// largest dividend -------------------------------------------------------------

const char* const kDivisor = "999999999999";

// The dividend: n random digits, or the run's largest for n = 0.
std::string dividend(const benchmark::State& state)
{
    return state.range(0) == 0 ? largest_value()
                               : random_digits(static_cast<std::size_t>(state.range(0)), 1);
}

// x becomes x mod d in place, as modulo does.
void reduce(BigInt& x, const BigInt& d) { x.modulo(d); }
void reduce(cpp_int& x, const cpp_int& d) { x %= d; }

template <class Int>
void modulo(benchmark::State& state)
{
    Int v, d, x;
    read(v, dividend(state));
    read(d, kDivisor);
    for (auto _ : state) {
        state.PauseTiming();
        x = v;
        state.ResumeTiming();
        reduce(x, d);
        benchmark::DoNotOptimize(x);
    }
}

void BM_ModuloOurs(benchmark::State& state) { modulo<BigInt>(state); }
void BM_ModuloCppInt(benchmark::State& state) { modulo<cpp_int>(state); }

void BM_ModuloGmp(benchmark::State& state)
{
    mpz_t v, d, r;
    mpz_init_set_str(v, dividend(state).c_str(), 10);
    mpz_init_set_str(d, kDivisor, 10);
    mpz_init(r);
    for (auto _ : state) {
        state.PauseTiming();
        mpz_set(r, v);
        state.ResumeTiming();
        mpz_tdiv_r(r, r, d);
        benchmark::DoNotOptimize(r);
    }
    mpz_clears(v, d, r, nullptr);
}

// 0: (400!)^300 - 1.
void remainder_sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(0);
    sizes(b);
}
BENCHMARK(BM_ModuloOurs)->Apply(remainder_sizes);
BENCHMARK(BM_ModuloGmp)->Apply(remainder_sizes);
BENCHMARK(BM_ModuloCppInt)->Apply(remainder_sizes);

}  // namespace
