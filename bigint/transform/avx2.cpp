// AVX2 transform kernels, eight residues per vector. Compiled for any x86
// target with GCC or Clang and chosen at run time only when the processor
// reports AVX2; elsewhere avx2_kernels() is null and the scalar kernels run.
#include "config.h"
#include "transform/ntt.h"

#include <bit>

#if defined(BIGINT_X86_KERNELS)

#include <immintrin.h>

#define FACTPOW_TARGET __attribute__((target("avx2")))

#define FACTPOW_WIDTH "avx2.inc"

namespace bigint_detail::ntt {

#include "transform/instances.inc"

const Kernels* avx2_kernels(std::uint32_t prime)
{
    return isa_available(Isa::avx2) ? both_primes(prime) : nullptr;
}

JoinKernel avx2_join() { return isa_available(Isa::avx2) ? join_vector : nullptr; }

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx2_kernels(std::uint32_t) { return nullptr; }
JoinKernel avx2_join() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
