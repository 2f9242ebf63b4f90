// Runs one transform kernel of 2^14 points `reps` times, with the portable
// C++ kernels or the kernel set the dispatch picks, for instruction counts
// under an emulator (kernel_instructions.sh), where times mean nothing.
//   kernel_instructions portable|chosen transforms|convolution|join REPS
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
