// The value layer's number theory beside GMP's, in the same process:
//
//   Sqrt   sqrt(a), a of n digits                      mpz_sqrt
//   Gcd    gcd(a, b), a and b of n digits              mpz_gcd
//   Powm   powm(a, e, m), a, e and m of n digits       mpz_powm
//   Pow    pow(3, e)                                   mpz_ui_pow_ui
//
// Each result is checked once against GMP's after the timed loop.
#include "bigint.h"
#include "gmp_text.h"
#include "random_digits.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <string>

namespace {

// Ties an mpz_t to a scope: both constructors initialize v and the destructor clears it. Copying
// is deleted because a memberwise copy would share the limbs and clear them twice.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    // mpz_init_set_str initializes v even when the text does not parse, so the destructor's
    // mpz_clear stays valid.
    explicit Mpz(const std::string& text) { mpz_init_set_str(v, text.c_str(), 10); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

// The same argument and seed give the same digits. An Ours benchmark and its Gmp partner therefore
// work on equal operands, and the check can rebuild them from the seed after the loop.
std::string operand(const benchmark::State& state, unsigned seed)
{
    return random_digits(static_cast<std::size_t>(state.range(0)), seed);
}

// Compares decimal text, since the two types share no representation; a mismatch marks the
// benchmark run as failed.
void check(benchmark::State& state, const BigInt& ours, const Mpz& gmp)
{
    if (ours.to_string() != gmp_decimal(gmp.v))
        state.SkipWithError("the result differs from GMP's");
}

void BM_NumberTheorySqrtOurs(benchmark::State& state)
{
    const BigInt a(operand(state, 51));
    // Declared outside the loop so that the last result is still there for the check.
    BigInt x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        x = sqrt(a);
        benchmark::DoNotOptimize(x);
    }
    Mpz r, m(operand(state, 51));
    // mpz_sqrt truncates, so the check holds sqrt to the floor: 10 must give 3.
    mpz_sqrt(r.v, m.v);
    check(state, x, r);
}

void BM_NumberTheorySqrtGmp(benchmark::State& state)
{
    Mpz a(operand(state, 51)), x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.v);
        mpz_sqrt(x.v, a.v);
        benchmark::DoNotOptimize(x.v);
    }
}

void BM_NumberTheoryGcdOurs(benchmark::State& state)
{
    // Two seeds keep the operands different; with one, the gcd would simply be a.
    const BigInt a(operand(state, 52)), b(operand(state, 53));
    BigInt x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        x = gcd(a, b);
        benchmark::DoNotOptimize(x);
    }
    Mpz r, ga(operand(state, 52)), gb(operand(state, 53));
    mpz_gcd(r.v, ga.v, gb.v);
    check(state, x, r);
}

void BM_NumberTheoryGcdGmp(benchmark::State& state)
{
    Mpz a(operand(state, 52)), b(operand(state, 53)), x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.v);
        mpz_gcd(x.v, a.v, b.v);
        benchmark::DoNotOptimize(x.v);
    }
}

void BM_NumberTheoryPowmOurs(benchmark::State& state)
{
    // The leading digit 7 keeps m nonzero, which mpz_powm needs. The exponent grows with the
    // modulus: 100 digits make an exponent of 332 bits.
    const BigInt a(operand(state, 54)), e(operand(state, 55)), m(operand(state, 56));
    BigInt x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        x = powm(a, e, m);
        benchmark::DoNotOptimize(x);
    }
    Mpz r, ga(operand(state, 54)), ge(operand(state, 55)), gm(operand(state, 56));
    mpz_powm(r.v, ga.v, ge.v, gm.v);
    check(state, x, r);
}

void BM_NumberTheoryPowmGmp(benchmark::State& state)
{
    Mpz a(operand(state, 54)), e(operand(state, 55)), m(operand(state, 56)), x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.v);
        mpz_powm(x.v, a.v, e.v, m.v);
        benchmark::DoNotOptimize(x.v);
    }
}

void BM_NumberTheoryPowOurs(benchmark::State& state)
{
    const BigInt three = 3;
    // Here the argument is the exponent itself, not a digit count: 1000 gives 3^1000, which has
    // 478 digits.
    const auto e = static_cast<std::uint64_t>(state.range(0));
    BigInt x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(three);
        x = pow(three, e);
        benchmark::DoNotOptimize(x);
    }
    Mpz r;
    mpz_ui_pow_ui(r.v, 3, static_cast<unsigned long>(e));
    check(state, x, r);
}

void BM_NumberTheoryPowGmp(benchmark::State& state)
{
    Mpz x;
    for (auto _ : state) {
        mpz_ui_pow_ui(x.v, 3, static_cast<unsigned long>(state.range(0)));
        benchmark::DoNotOptimize(x.v);
    }
}

}  // namespace

// Each Ours list repeats in its Gmp partner, so that every row has a counterpart; change both
// together.
BENCHMARK(BM_NumberTheorySqrtOurs)->Arg(30)->Arg(50)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_NumberTheorySqrtGmp)->Arg(30)->Arg(50)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_NumberTheoryGcdOurs)->Arg(20)->Arg(100)->Arg(1000)->Arg(3000);
BENCHMARK(BM_NumberTheoryGcdGmp)->Arg(20)->Arg(100)->Arg(1000)->Arg(3000);
// An 18-digit operand fits in 64 bits, while a 20-digit one starting with 7 exceeds 2^64, about
// 1.8e19.
BENCHMARK(BM_NumberTheoryPowmOurs)->Arg(18)->Arg(20)->Arg(100)->Arg(300)->Arg(600)->Arg(1000);
BENCHMARK(BM_NumberTheoryPowmGmp)->Arg(18)->Arg(20)->Arg(100)->Arg(300)->Arg(600)->Arg(1000);
BENCHMARK(BM_NumberTheoryPowOurs)->Arg(1000)->Arg(100000);
BENCHMARK(BM_NumberTheoryPowGmp)->Arg(1000)->Arg(100000);
