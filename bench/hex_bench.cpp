// Hexadecimal text, both directions, of a value of n decimal digits (its
// hexadecimal text has about 0.83 n), beside GMP's hexadecimal conversion
// (BM_HexWriteGmp, BM_HexReadGmp), GMP's decimal conversion of the same value
// (BM_HexWriteGmpDecimal, BM_HexReadGmpDecimal: the same base-conversion
// problem mirrored) and cpp_int's hexadecimal conversion; and every leaf
// length of either direction at 2000, 10^4 and 10^5 digits, for the
// thresholds. Sizes from 10 to 300 digits are timed in nanoseconds, the
// others in milliseconds.
#include "bigint.h"
#include "isa.h"
#include "random_digits.h"
#include "tuning.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmp.h>

#include <cctype>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

using boost::multiprecision::cpp_int;

std::string decimal_text(std::size_t n) { return random_digits(n, 7); }

// The same value's hexadecimal text, upper case, from GMP.
std::string hex_text(std::size_t n)
{
    mpz_t v;
    mpz_init_set_str(v, decimal_text(n).c_str(), 10);
    std::string s(mpz_sizeinbase(v, 16) + 2, '\0');
    mpz_get_str(s.data(), 16, v);
    s.resize(s.find('\0'));
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    mpz_clear(v);
    return s;
}

void write_ours(benchmark::State& state)
{
    BigInt v;
    v.parse(decimal_text(static_cast<std::size_t>(state.range(0))), false);
    std::ostringstream out;
    for (auto _ : state) {
        out.str(std::string());
        v.print(out, true);
        benchmark::DoNotOptimize(out);
    }
}

void read_ours(benchmark::State& state)
{
    const std::string text = hex_text(static_cast<std::size_t>(state.range(0)));
    BigInt v;
    for (auto _ : state) {
        v.parse(text, true);
        benchmark::DoNotOptimize(v);
    }
}

void BM_HexWriteOurs(benchmark::State& state) { write_ours(state); }
void BM_HexReadOurs(benchmark::State& state) { read_ours(state); }

void gmp_write(benchmark::State& state, int base)
{
    mpz_t v;
    mpz_init_set_str(v, decimal_text(static_cast<std::size_t>(state.range(0))).c_str(), 10);
    std::vector<char> text(mpz_sizeinbase(v, base) + 2);
    for (auto _ : state) {
        mpz_get_str(text.data(), base, v);
        benchmark::DoNotOptimize(text.data());
    }
    mpz_clear(v);
}

void gmp_read(benchmark::State& state, int base)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string text = base == 16 ? hex_text(n) : decimal_text(n);
    mpz_t v;
    mpz_init(v);
    for (auto _ : state) {
        mpz_set_str(v, text.c_str(), base);
        benchmark::DoNotOptimize(v);
    }
    mpz_clear(v);
}

void BM_HexWriteGmp(benchmark::State& state) { gmp_write(state, 16); }
void BM_HexWriteGmpDecimal(benchmark::State& state) { gmp_write(state, 10); }
void BM_HexReadGmp(benchmark::State& state) { gmp_read(state, 16); }
void BM_HexReadGmpDecimal(benchmark::State& state) { gmp_read(state, 10); }

void BM_HexWriteCppInt(benchmark::State& state)
{
    // Made from hexadecimal text, which cpp_int reads in linear time.
    const cpp_int v("0x" + hex_text(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string s = v.str(0, std::ios_base::hex | std::ios_base::uppercase);
        benchmark::DoNotOptimize(s);
    }
}

void BM_HexReadCppInt(benchmark::State& state)
{
    const std::string text = "0x" + hex_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        cpp_int v(text);
        benchmark::DoNotOptimize(v);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {1000, 10000, 100000, 1000000, 10000000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
// cpp_int's hexadecimal writing is quadratic: 10^6 digits take tens of seconds.
void cpp_int_write_sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {1000, 10000, 100000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

// Everyday sizes, where a call's fixed costs show.
void small_sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {10, 20, 50, 100, 300})
        b->Arg(n);
}

BENCHMARK(BM_HexWriteOurs)->Apply(sizes);
BENCHMARK(BM_HexWriteGmp)->Apply(sizes);
BENCHMARK(BM_HexWriteGmpDecimal)->Apply(sizes);
BENCHMARK(BM_HexWriteCppInt)->Apply(cpp_int_write_sizes);
BENCHMARK(BM_HexReadOurs)->Apply(sizes);
BENCHMARK(BM_HexReadGmp)->Apply(sizes);
BENCHMARK(BM_HexReadGmpDecimal)->Apply(sizes);
BENCHMARK(BM_HexReadCppInt)->Apply(sizes);
BENCHMARK(BM_HexWriteOurs)->Apply(small_sizes);
BENCHMARK(BM_HexWriteGmp)->Apply(small_sizes);
BENCHMARK(BM_HexWriteGmpDecimal)->Apply(small_sizes);
BENCHMARK(BM_HexWriteCppInt)->Apply(small_sizes);
BENCHMARK(BM_HexReadOurs)->Apply(small_sizes);
BENCHMARK(BM_HexReadGmp)->Apply(small_sizes);
BENCHMARK(BM_HexReadGmpDecimal)->Apply(small_sizes);
BENCHMARK(BM_HexReadCppInt)->Apply(small_sizes);

// Leaf lengths: range(0) decimal digits through leaves of range(1)
// hexadecimal digits.
void BM_HexLeafWrite(benchmark::State& state)
{
    std::size_t& knob = bigint_detail::hex_write_leaf[static_cast<int>(bigint_detail::chosen_isa())];
    const std::size_t leaf = knob;
    knob = static_cast<std::size_t>(state.range(1));
    write_ours(state);
    knob = leaf;
}

void BM_HexLeafRead(benchmark::State& state)
{
    std::size_t& knob = bigint_detail::hex_read_leaf[static_cast<int>(bigint_detail::chosen_isa())];
    const std::size_t leaf = knob;
    knob = static_cast<std::size_t>(state.range(1));
    read_ours(state);
    knob = leaf;
}

void leaves(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {2000, 10000, 30000, 100000})
        for (std::int64_t leaf : {64, 128, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192})
            b->Args({n, leaf});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_HexLeafWrite)->Apply(leaves);
BENCHMARK(BM_HexLeafRead)->Apply(leaves);

}  // namespace
