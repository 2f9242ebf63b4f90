// SSE2 transform kernels, four residues per vector, with the arithmetic and
// level structure of the AVX2 ones: the portable kernel set's transforms on
// x86, where every 64-bit processor and nearly every 32-bit one has SSE2
// (checked at run time on 32-bit targets). Elsewhere sse2_kernels() is null
// and the portable C++ kernels run.
#include "config.h"
#include "transform/ntt.h"

#include <bit>

#if defined(BIGINT_X86_KERNELS)

#include <emmintrin.h>

#define FACTPOW_TARGET __attribute__((target("sse2")))

#define FACTPOW_WIDTH "sse2.inc"

namespace bigint_detail::ntt {

#include "transform/instances.inc"

namespace {
bool has_sse2()
{
#if defined(BIGINT_X86_64)
    return true;
#else
    return __builtin_cpu_supports("sse2");
#endif
}
}  // namespace

const Kernels* sse2_kernels(std::uint32_t prime) { return has_sse2() ? both_primes(prime) : nullptr; }

JoinKernel sse2_join() { return has_sse2() ? join_vector : nullptr; }

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* sse2_kernels(std::uint32_t) { return nullptr; }
JoinKernel sse2_join() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
