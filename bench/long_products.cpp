// Long products and squares beside GMP's mpn_mul / mpn_sqr, in one process:
//   long_products sweep [FROM [TO]]   the sizes below (digits), FROM..TO
//   long_products first DIGITS [square]
//   long_products threads DIGITS [square] [COUNT]
//   long_products curve FROM TO
// `sweep` times every size of the table (10^6 to 10^8 digits, 10 % steps from
// 3.5 to 9 million) interleaved, ours then GMP's, and prints the fastest of a
// few runs of each and their ratio. `first` times the first product of the
// process and then the same product repeated, ours and GMP's, so that what a
// first call pays (tables, fresh pages) shows as first / repeated; run it in
// a fresh process. Operands are random digits from fixed seeds; the copy of
// our operand that each product overwrites is made outside the timing. Times
// are processor time (std::clock), which page faults count in.
// `curve` times sizes FROM, 1.1 FROM, 1.21 FROM, ... up to TO, products and
// squares, ours with the twisted transforms (transform/twisted.h) where they
// pay, ours without them (tuning.h: one transform of twice the points or the
// wrapped split), and GMP's, interleaved; it prints the fastest of each and
// each one's cost over the size 10 % below (the step).
// `threads` times one size with bigint::set_thread_count 1, 2, 4 and 8
// beside GMP's mpn_mul (one thread) and, where FLINT is built in
// (FACTPOW_BENCH_FLINT), flint_mpn_mul_fft_main with 1, 2, 4 and 8 threads,
// interleaved; there times are wall-clock (several threads share the work).
// With COUNT, only that count of ours and FLINT's beside GMP's: one process
// a row, so that no row inherits another's pages or pool.
#include "bigint.h"
#include "random_digits.h"
#include "tuning.h"

#include <gmp.h>
#include <sys/resource.h>
#ifdef FACTPOW_BENCH_FLINT
#include <flint/fft.h>
#include <flint/flint.h>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Processor time of the process (one thread here), user and system: on a
// machine shared with other work, the time the process waits for a core
// would swamp the differences measured.
double cpu_ms() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
double wall_ms()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// Page faults of the process so far (minor: pages given to it fresh).
long page_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
bool wall_clock = false;
double now_ms() { return wall_clock ? wall_ms() : cpu_ms(); }

struct Operands {
    BigInt a, b;
    mpz_t ga, gb;
    std::vector<mp_limb_t> out;

    explicit Operands(std::size_t digits)
    {
        const std::string x = random_digits(digits, 1), y = random_digits(digits, 2);
        a.parse(x, false);
        b.parse(y, false);
        mpz_inits(ga, gb, nullptr);
        mpz_set_str(ga, x.c_str(), 10);
        mpz_set_str(gb, y.c_str(), 10);
        out.resize(2 * mpz_size(ga) + 2);
    }
    ~Operands() { mpz_clears(ga, gb, nullptr); }
    Operands(const Operands&) = delete;
    Operands& operator=(const Operands&) = delete;

    double ours(bool square)
    {
        BigInt x;
        x = a;
        const double t0 = now_ms();
        if (square)
            x *= x;
        else
            x *= b;
        const double t = now_ms() - t0;
        if (x.is_even() && x.is_negative())
            std::puts("");  // keeps the product alive
        return t;
    }
    double gmp(bool square)
    {
        const double t0 = now_ms();
        if (square)
            mpn_sqr(out.data(), mpz_limbs_read(ga), mpz_size(ga));
        else
            mpn_mul(out.data(), mpz_limbs_read(ga), mpz_size(ga), mpz_limbs_read(gb),
                    mpz_size(gb));
        return now_ms() - t0;
    }
#ifdef FACTPOW_BENCH_FLINT
    double flint(bool square)
    {
        const mp_size_t n = static_cast<mp_size_t>(mpz_size(ga));
        const double t0 = now_ms();
        if (square)
            flint_mpn_mul_fft_main(out.data(), mpz_limbs_read(ga), n, mpz_limbs_read(ga), n);
        else if (mpz_size(ga) >= mpz_size(gb))  // the longer operand first
            flint_mpn_mul_fft_main(out.data(), mpz_limbs_read(ga), n, mpz_limbs_read(gb),
                                   static_cast<mp_size_t>(mpz_size(gb)));
        else
            flint_mpn_mul_fft_main(out.data(), mpz_limbs_read(gb),
                                   static_cast<mp_size_t>(mpz_size(gb)), mpz_limbs_read(ga), n);
        return now_ms() - t0;
    }
#endif
};

std::vector<std::size_t> sweep_sizes()
{
    std::vector<std::size_t> s = {1000000, 2000000, 3000000};
    for (double d = 3.5e6; d < 9.05e6; d *= 1.1)
        s.push_back(static_cast<std::size_t>(d / 1e4 + 0.5) * 10000);
    s.push_back(9000000);
    for (std::size_t d : {10, 20, 30, 50, 70, 100})
        s.push_back(d * 1000000);
    return s;
}

int sweep(std::size_t from, std::size_t to)
{
    std::printf("%12s %-7s %10s %10s %9s\n", "digits", "op", "ours ms", "GMP ms", "ours/GMP");
    for (const std::size_t n : sweep_sizes()) {
        if (n < from || n > to)
            continue;
        Operands ops(n);
        const int runs = n <= 10000000 ? 5 : n <= 30000000 ? 3 : 2;
        for (const bool square : {false, true}) {
            double ours = 1e300, gmp = 1e300;
            ops.ours(square);  // a first call of this size, not counted
            for (int r = 0; r < runs; ++r) {
                ours = std::min(ours, ops.ours(square));
                gmp = std::min(gmp, ops.gmp(square));
            }
            std::printf("%12zu %-7s %10.1f %10.1f %9.3f\n", n, square ? "square" : "product", ours,
                        gmp, ours / gmp);
            std::fflush(stdout);
        }
    }
    return 0;
}

int curve(std::size_t from, std::size_t to)
{
    std::printf("%10s %-7s %9s %9s %9s %8s %8s %8s %8s\n", "digits", "op", "ours ms", "before ms",
                "GMP ms", "ours/GMP", "step", "before", "GMP step");
    double last[2][3] = {{0, 0, 0}, {0, 0, 0}};
    for (double d = static_cast<double>(from); d <= static_cast<double>(to) * 1.0001; d *= 1.1) {
        const auto n = static_cast<std::size_t>(d + 0.5);
        Operands ops(n);
        const int runs = std::max(5, static_cast<int>(3e7 / d));
        for (const bool square : {false, true}) {
            double t[3] = {1e300, 1e300, 1e300};
            ops.ours(square);  // a first call of this size, not counted
            for (int r = 0; r < runs; ++r) {
                t[0] = std::min(t[0], ops.ours(square));
                bigint_detail::twisted_transforms = 0;
                t[1] = std::min(t[1], ops.ours(square));
                bigint_detail::twisted_transforms = 1;
                t[2] = std::min(t[2], ops.gmp(square));
            }
            double* const l = last[square ? 1 : 0];
            std::printf("%10zu %-7s %9.2f %9.2f %9.2f %8.3f %8.3f %8.3f %8.3f\n", n,
                        square ? "square" : "product", t[0], t[1], t[2], t[0] / t[2],
                        l[0] > 0 ? t[0] / l[0] : 0.0, l[1] > 0 ? t[1] / l[1] : 0.0,
                        l[2] > 0 ? t[2] / l[2] : 0.0);
            std::fflush(stdout);
            std::copy(t, t + 3, l);
        }
    }
    return 0;
}

int first(std::size_t n, bool square)
{
    Operands ops(n);
    long faults = page_faults();
    const double ours_first = ops.ours(square);
    const long ours_first_faults = page_faults() - faults;
    const double gmp_first = ops.gmp(square);
    double ours = 1e300, gmp = 1e300;
    long ours_faults = 0;  // the most of one repeated call
    for (int r = 0; r < 3; ++r) {
        faults = page_faults();
        ours = std::min(ours, ops.ours(square));
        ours_faults = std::max(ours_faults, page_faults() - faults);
        gmp = std::min(gmp, ops.gmp(square));
    }
    std::printf("%zu-digit %s: ours first %.1f ms, repeated %.1f ms, first/repeated %.3f; "
                "GMP first %.1f ms, repeated %.1f ms, %.3f; repeated ours/GMP %.3f; "
                "ours' page faults first %ld, repeated at most %ld\n",
                n, square ? "square" : "product", ours_first, ours, ours_first / ours, gmp_first,
                gmp, gmp_first / gmp, ours / gmp, ours_first_faults, ours_faults);
    return 0;
}

int threads(std::size_t n, bool square, unsigned only)
{
    wall_clock = true;
    Operands ops(n);
    std::vector<unsigned> counts = {1, 2, 4, 8};
    if (only != 0)
        counts = {only};
    const std::size_t rows = counts.size();
    const int runs = n <= 10000000 ? 5 : 2;
    double ours[4], flint[4], gmp = 1e300;
    std::fill(ours, ours + 4, 1e300);
    std::fill(flint, flint + 4, 1e300);
    for (unsigned c : counts) {  // a first call at each count (pool, tables), not counted
        bigint::set_thread_count(c);
        ops.ours(square);
    }
    for (int r = 0; r < runs; ++r) {
        gmp = std::min(gmp, ops.gmp(square));
        for (std::size_t i = 0; i < rows; ++i) {
            bigint::set_thread_count(counts[i]);
            ours[i] = std::min(ours[i], ops.ours(square));
#ifdef FACTPOW_BENCH_FLINT
            flint_set_num_threads(static_cast<int>(counts[i]));
            flint[i] = std::min(flint[i], ops.flint(square));
#endif
        }
    }
    bigint::set_thread_count(1);
    std::printf("%zu-digit %s, wall ms (best of %d): GMP %.1f\n", n,
                square ? "square" : "product", runs, gmp);
    std::printf("%8s %10s %9s %9s %10s %9s %11s\n", "threads", "ours ms", "ours/GMP", "speedup",
                "FLINT ms", "FLINT/GMP", "ours/FLINT");
    for (std::size_t i = 0; i < rows; ++i) {
#ifdef FACTPOW_BENCH_FLINT
        std::printf("%8u %10.1f %9.3f %9.2f %10.1f %9.3f %11.3f\n", counts[i], ours[i],
                    ours[i] / gmp, ours[0] / ours[i], flint[i], flint[i] / gmp, ours[i] / flint[i]);
#else
        std::printf("%8u %10.1f %9.3f %9.2f %10s %9s %11s\n", counts[i], ours[i], ours[i] / gmp,
                    ours[0] / ours[i], "-", "-", "-");
#endif
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "sweep") == 0) {
        const std::size_t from = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
        const std::size_t to = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : SIZE_MAX;
        return sweep(from, to);
    }
    if (argc >= 4 && std::strcmp(argv[1], "curve") == 0)
        return curve(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
    if (argc >= 3 && std::strcmp(argv[1], "first") == 0)
        return first(std::strtoull(argv[2], nullptr, 10),
                     argc > 3 && std::strcmp(argv[3], "square") == 0);
    if (argc >= 3 && std::strcmp(argv[1], "threads") == 0) {
        const bool square = argc > 3 && std::strcmp(argv[3], "square") == 0;
        const int at = square ? 4 : 3;
        const auto only = argc > at ? static_cast<unsigned>(std::strtoul(argv[at], nullptr, 10)) : 0u;
        return threads(std::strtoull(argv[2], nullptr, 10), square, only);
    }
    std::fprintf(stderr, "usage: long_products sweep [FROM [TO]] | first DIGITS [square] | "
                         "threads DIGITS [square] [COUNT] | curve FROM TO\n");
    return 2;
}
