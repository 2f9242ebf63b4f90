// AVX-512 transform kernels, sixteen residues per vector, with the same
// arithmetic and level structure as the AVX2 ones. Only AVX-512F instructions
// are used. Chosen at run time where the processor reports AVX-512F;
// elsewhere (and on 32-bit targets) avx512_kernels() is null.
#include "config.h"
#include "transform/ntt.h"

#include <bit>

#if defined(BIGINT_X86_64_KERNELS)

#include <immintrin.h>

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as (maybe) uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#define FACTPOW_TARGET __attribute__((target("avx512f")))

#define FACTPOW_WIDTH "avx512.inc"

namespace bigint_detail::ntt {

#include "transform/instances.inc"

const Kernels* avx512_kernels(std::uint32_t prime)
{
    return isa_available(Isa::avx512) ? both_primes(prime) : nullptr;
}

JoinKernel avx512_join() { return isa_available(Isa::avx512) ? join_vector : nullptr; }

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx512_kernels(std::uint32_t) { return nullptr; }
JoinKernel avx512_join() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
