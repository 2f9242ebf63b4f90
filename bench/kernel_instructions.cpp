// Runs one transform kernel of 2^14 points, or one cell kernel over 2^14
// cells, `reps` times, with the portable C++ kernels or the kernel set the
// dispatch picks, for instruction counts under an emulator
// (kernel_instructions.sh), where times mean nothing.
//   kernel_instructions portable|chosen transforms|convolution|join REPS
//   kernel_instructions portable|chosen add|subtract|compare|weighted REPS
#include "cells/kernels.h"
#include "transform/ntt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace ntt = bigint_detail::ntt;

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const bool portable = std::strcmp(argv[1], "portable") == 0;
    const std::string_view what = argv[2];
    const int reps = std::atoi(argv[3]);
    const int log = 14;
    const std::size_t n = std::size_t{1} << log;
    const std::uint32_t p = ntt::kPrimeA;
    std::vector<std::uint32_t> a(n), b(n), c(n);
    std::vector<std::uint64_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = static_cast<std::uint32_t>(i * 2654435761u % p);
        b[i] = static_cast<std::uint32_t>((i * 40503u + 7) % p);
        c[i] = static_cast<std::uint32_t>((i * 97u + 1) % ntt::kPrimeB);
    }
    if (what == "add" || what == "subtract" || what == "compare" || what == "weighted") {
        const bigint_detail::CellKernels& cells =
            portable ? bigint_detail::portable_cell_kernels() : bigint_detail::cell_kernels();
        std::vector<std::int32_t> x(n), y(n);
        std::vector<std::uint64_t> e(n / 4);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = static_cast<std::int32_t>(i * 7 % 10);
            y[i] = static_cast<std::int32_t>((i * 3 + 1) % 10);
        }
        for (std::size_t j = 0; j < n / 4; ++j)
            e[j] = j * 0x9E3779B97F4A7C15ULL;
        if (what == "compare") {  // equal but for the lowest cell: the scan runs to the bottom
            y = x;
            y[0] = x[0] == 9 ? 0 : x[0] + 1;
        }
        std::uint64_t total = 0;
        for (int t = 0; t < reps; ++t) {
            if (what == "add")
                total += cells.add(x.data(), y.data(), n, 0);
            else if (what == "subtract")
                total += cells.subtract(x.data(), y.data(), n, 0);
            else if (what == "compare")
                total += cells.highest_difference(x.data(), y.data(), n);
            else
                total += cells.weighted_words(x.data(), n / 4, e.data());
        }
        std::printf("%s cell kernels, %llu\n", portable ? "C++" : "chosen",
                    static_cast<unsigned long long>(total));
        return 0;
    }
    const ntt::Roots r = ntt::twiddles(p, log);
    const ntt::Kernels& k = portable ? ntt::portable_kernels(p) : ntt::kernels(p);
    const ntt::JoinKernel join = portable ? ntt::portable_join() : ntt::join();
    std::uint64_t sum = 0;  // kept, so that no call is optimized away
    for (int t = 0; t < reps; ++t) {
        if (what == "transforms") {
            k.forward(a.data(), log, r);
            k.inverse(a.data(), log, r);
        } else if (what == "convolution") {
            k.convolve_points(a.data(), log, r, n / 2, b.data());
        } else {
            join(a.data(), c.data(), n, 0, n, out.data());
            sum += out[5];
        }
        sum += a[1];
    }
    std::printf("%s kernels, %llu\n", &k == &ntt::portable_kernels(p) ? "C++" : "vector",
                static_cast<unsigned long long>(sum));
    return 0;
}
