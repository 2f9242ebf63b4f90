// The value operators at everyday sizes, 10 to 3,000 digits, as a C++ user
// writes them, each beside GMP's and cpp_int's same work (the closing table of
// factpow_bench.cpp pairs BM_EverydayXOurs with BM_EverydayXGmp and
// BM_EverydayXCppInt; bench/everyday_table.py prints them as ratio tables):
//
//   Add        x = a + b          mpz_add       Less        a < b     mpz_cmp
//   Subtract   x = b - a          mpz_sub       Equal       a == b    mpz_cmp
//   Multiply   x = a * b          mpz_mul       ToText      a.to_string()    mpz_get_str
//   Divide     x = w / b          mpz_tdiv_q    FromText    x.parse(text)    mpz_set_str
//   Remainder  x = w % m          mpz_tdiv_r
//
// a and b have n digits and differ in their top digit (b > a); w has 2n
// digits, m 12. LessPrefix and EqualPrefix compare a with a value that shares
// all but its last digit. Divide also runs at 10^4 and 10^5 digits, DivideBy
// divides 10^5 digits by 30 and by 1,000. HexToText and HexFromText convert
// values of 10^3 and 10^4 decimal digits to and from hexadecimal text, beside
// GMP's hexadecimal conversion (Gmp) and its decimal conversion of the same
// value (GmpDecimal). The whole run is BM_Run in factpow_bench.cpp.
//
// GMP writes text into a buffer sized once; ours and cpp_int return a new
// string each time, as their interfaces do. Each result is checked once
// against GMP's after the timed loop.
#include "bigint.h"
#include "gmp_text.h"
#include "random_digits.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmp.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using boost::multiprecision::cpp_int;

// A GMP integer as a value of the benchmarks' templates.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

void read(BigInt& x, const std::string& text) { x.parse(text, false); }
void read(Mpz& x, const std::string& text) { mpz_set_str(x.v, text.c_str(), 10); }
void read(cpp_int& x, const std::string& text) { x = cpp_int(text); }

std::string decimal(const BigInt& x) { return x.to_string(); }
std::string decimal(const Mpz& x) { return gmp_decimal(x.v); }
std::string decimal(const cpp_int& x) { return x.str(); }

// --- Operands: n random digits from fixed seeds --------------------------------

std::string first(std::size_t n) { return random_digits(n, 21); }

// Above first(n) from the top digit on (8 over 7).
std::string second(std::size_t n)
{
    std::string s = random_digits(n, 22);
    s[0] = '8';
    return s;
}

// first(n) but for its last digit.
std::string near_first(std::size_t n)
{
    std::string s = first(n);
    s.back() = s.back() == '9' ? '0' : static_cast<char>(s.back() + 1);
    return s;
}

std::string wide(std::size_t n) { return random_digits(n, 23); }
std::string modulus() { return random_digits(12, 24); }

using Texts = std::pair<std::string, std::string>;

std::size_t arg(const benchmark::State& state, int k) { return static_cast<std::size_t>(state.range(k)); }

Texts sum_operands(const benchmark::State& s) { return {first(arg(s, 0)), second(arg(s, 0))}; }
Texts difference_operands(const benchmark::State& s) { return {second(arg(s, 0)), first(arg(s, 0))}; }
Texts prefix_operands(const benchmark::State& s) { return {first(arg(s, 0)), near_first(arg(s, 0))}; }
Texts quotient_operands(const benchmark::State& s) { return {wide(2 * arg(s, 0)), second(arg(s, 0))}; }
Texts remainder_operands(const benchmark::State& s) { return {wide(2 * arg(s, 0)), modulus()}; }
Texts long_by_short_operands(const benchmark::State& s) { return {wide(arg(s, 0)), second(arg(s, 1))}; }

// --- The operations, in each library's spelling --------------------------------

struct Add {
    template <class Int>
    void operator()(Int& x, const Int& a, const Int& b) const { x = a + b; }
    void operator()(Mpz& x, const Mpz& a, const Mpz& b) const { mpz_add(x.v, a.v, b.v); }
};
struct Subtract {
    template <class Int>
    void operator()(Int& x, const Int& a, const Int& b) const { x = a - b; }
    void operator()(Mpz& x, const Mpz& a, const Mpz& b) const { mpz_sub(x.v, a.v, b.v); }
};
struct Multiply {
    template <class Int>
    void operator()(Int& x, const Int& a, const Int& b) const { x = a * b; }
    void operator()(Mpz& x, const Mpz& a, const Mpz& b) const { mpz_mul(x.v, a.v, b.v); }
};
struct Divide {
    template <class Int>
    void operator()(Int& x, const Int& a, const Int& b) const { x = a / b; }
    void operator()(Mpz& x, const Mpz& a, const Mpz& b) const { mpz_tdiv_q(x.v, a.v, b.v); }
};
struct Remainder {
    template <class Int>
    void operator()(Int& x, const Int& a, const Int& b) const { x = a % b; }
    void operator()(Mpz& x, const Mpz& a, const Mpz& b) const { mpz_tdiv_r(x.v, a.v, b.v); }
};
struct Less {
    template <class Int>
    bool operator()(const Int& a, const Int& b) const { return a < b; }
    bool operator()(const Mpz& a, const Mpz& b) const { return mpz_cmp(a.v, b.v) < 0; }
};
struct Equal {
    template <class Int>
    bool operator()(const Int& a, const Int& b) const { return a == b; }
    bool operator()(const Mpz& a, const Mpz& b) const { return mpz_cmp(a.v, b.v) == 0; }
};

// The operands stay in memory the loop may change (DoNotOptimize's clobber),
// so that no library's inline code is hoisted out of it.
template <class Int, class Op>
void value_operation(benchmark::State& state, Texts (*texts)(const benchmark::State&))
{
    const auto [a_text, b_text] = texts(state);
    Int a, b, x;
    read(a, a_text);
    read(b, b_text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Op{}(x, a, b);
        benchmark::DoNotOptimize(x);
    }
    Mpz ga, gb, gx;
    read(ga, a_text);
    read(gb, b_text);
    Op{}(gx, ga, gb);
    if (decimal(x) != decimal(gx))
        state.SkipWithError("the result differs from GMP's");
}

template <class Int, class Op>
void comparison(benchmark::State& state, Texts (*texts)(const benchmark::State&))
{
    const auto [a_text, b_text] = texts(state);
    Int a, b;
    read(a, a_text);
    read(b, b_text);
    bool result = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        result = Op{}(a, b);
        benchmark::DoNotOptimize(result);
    }
    Mpz ga, gb;
    read(ga, a_text);
    read(gb, b_text);
    if (result != Op{}(ga, gb))
        state.SkipWithError("the result differs from GMP's");
}

// --- Text: decimal at everyday sizes, hexadecimal at 10^3 and 10^4 -------------

void write(std::string& out, const BigInt& x, int base) { out = x.to_string(base == 16); }
void write(std::string& out, const cpp_int& x, int base)
{
    out = base == 16 ? x.str(0, std::ios_base::hex | std::ios_base::uppercase) : x.str();
}
// Into out's own characters, sized for the longest text beforehand.
void write(std::string& out, const Mpz& x, int base) { mpz_get_str(out.data(), base, x.v); }

void parse(BigInt& x, const std::string& text, int base) { x.parse(text, base == 16); }
void parse(Mpz& x, const std::string& text, int base) { mpz_set_str(x.v, text.c_str(), base); }
void parse(cpp_int& x, const std::string& text, int) { x = cpp_int(text); }

// The text of value in `base`, upper case, with cpp_int's 0x in front of
// hexadecimal text for cpp_int.
template <class Int>
std::string text_of(const std::string& value, int base)
{
    if (base == 10)
        return value;
    Mpz v;
    read(v, value);
    std::string s(mpz_sizeinbase(v.v, 16) + 2, '\0');
    mpz_get_str(s.data(), 16, v.v);
    s.resize(s.find('\0'));
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::is_same_v<Int, cpp_int> ? "0x" + s : s;
}

template <class Int>
void to_text(benchmark::State& state, int base)
{
    const std::string value = first(arg(state, 0));
    Int a;
    read(a, value);
    std::string out(value.size() + 2, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        write(out, a, base);
        benchmark::DoNotOptimize(out);
    }
    std::string expected = text_of<BigInt>(value, base), got = out.c_str();
    for (char& c : got)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (got != expected)
        state.SkipWithError("the text differs from GMP's");
}

template <class Int>
void from_text(benchmark::State& state, int base)
{
    const std::string value = first(arg(state, 0)), text = text_of<Int>(value, base);
    Int x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        parse(x, text, base);
        benchmark::DoNotOptimize(x);
    }
    if (decimal(x) != value)
        state.SkipWithError("the value differs from the text's");
}

// --- Registration ----------------------------------------------------------------

void everyday_sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {10, 20, 50, 100, 300, 1000, 3000})
        b->Arg(n);
}
void division_sizes(benchmark::internal::Benchmark* b)
{
    everyday_sizes(b);
    b->Arg(10000)->Arg(100000);
}
void long_by_short_sizes(benchmark::internal::Benchmark* b) { b->Args({100000, 30})->Args({100000, 1000}); }
void hex_sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000); }

using Sizes = void (*)(benchmark::internal::Benchmark*);
using OperandTexts = Texts (*)(const benchmark::State&);

void add(const std::string& name, Sizes sizes, void (*fn)(benchmark::State&))
{
    benchmark::RegisterBenchmark(("BM_Everyday" + name).c_str(), fn)->Apply(sizes);
}

template <class Op, OperandTexts Operands>
void value_operations(const std::string& name, Sizes sizes)
{
    add(name + "Ours", sizes, [](benchmark::State& s) { value_operation<BigInt, Op>(s, Operands); });
    add(name + "Gmp", sizes, [](benchmark::State& s) { value_operation<Mpz, Op>(s, Operands); });
    add(name + "CppInt", sizes, [](benchmark::State& s) { value_operation<cpp_int, Op>(s, Operands); });
}

template <class Op, OperandTexts Operands>
void comparisons(const std::string& name)
{
    add(name + "Ours", everyday_sizes, [](benchmark::State& s) { comparison<BigInt, Op>(s, Operands); });
    add(name + "Gmp", everyday_sizes, [](benchmark::State& s) { comparison<Mpz, Op>(s, Operands); });
    add(name + "CppInt", everyday_sizes, [](benchmark::State& s) { comparison<cpp_int, Op>(s, Operands); });
}

[[maybe_unused]] const bool registered = [] {
    value_operations<Add, sum_operands>("Add", everyday_sizes);
    value_operations<Subtract, difference_operands>("Subtract", everyday_sizes);
    value_operations<Multiply, sum_operands>("Multiply", everyday_sizes);
    value_operations<Divide, quotient_operands>("Divide", division_sizes);
    value_operations<Divide, long_by_short_operands>("DivideBy", long_by_short_sizes);
    value_operations<Remainder, remainder_operands>("Remainder", everyday_sizes);
    comparisons<Less, sum_operands>("Less");
    comparisons<Equal, sum_operands>("Equal");
    comparisons<Less, prefix_operands>("LessPrefix");
    comparisons<Equal, prefix_operands>("EqualPrefix");

    add("ToTextOurs", everyday_sizes, [](benchmark::State& s) { to_text<BigInt>(s, 10); });
    add("ToTextGmp", everyday_sizes, [](benchmark::State& s) { to_text<Mpz>(s, 10); });
    add("ToTextCppInt", everyday_sizes, [](benchmark::State& s) { to_text<cpp_int>(s, 10); });
    add("FromTextOurs", everyday_sizes, [](benchmark::State& s) { from_text<BigInt>(s, 10); });
    add("FromTextGmp", everyday_sizes, [](benchmark::State& s) { from_text<Mpz>(s, 10); });
    add("FromTextCppInt", everyday_sizes, [](benchmark::State& s) { from_text<cpp_int>(s, 10); });

    add("HexToTextOurs", hex_sizes, [](benchmark::State& s) { to_text<BigInt>(s, 16); });
    add("HexToTextGmp", hex_sizes, [](benchmark::State& s) { to_text<Mpz>(s, 16); });
    add("HexToTextGmpDecimal", hex_sizes, [](benchmark::State& s) { to_text<Mpz>(s, 10); });
    add("HexToTextCppInt", hex_sizes, [](benchmark::State& s) { to_text<cpp_int>(s, 16); });
    add("HexFromTextOurs", hex_sizes, [](benchmark::State& s) { from_text<BigInt>(s, 16); });
    add("HexFromTextGmp", hex_sizes, [](benchmark::State& s) { from_text<Mpz>(s, 16); });
    add("HexFromTextGmpDecimal", hex_sizes, [](benchmark::State& s) { from_text<Mpz>(s, 10); });
    add("HexFromTextCppInt", hex_sizes, [](benchmark::State& s) { from_text<cpp_int>(s, 16); });
    return true;
}();

}  // namespace
