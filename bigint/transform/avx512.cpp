// AVX-512 transform kernels, sixteen residues per vector, with the same
// arithmetic and level structure as the AVX2 ones. Only AVX-512F instructions
// are used. Chosen at run time where the processor reports AVX-512F;
// elsewhere (and on 32-bit targets) avx512_kernels() is null.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)

#include <immintrin.h>

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as (maybe) uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#define FACTPOW_TARGET __attribute__((target("avx512f")))

namespace bigint_detail::ntt {

namespace {
namespace on_a {
constexpr std::uint32_t kP = kPrimeA;
#include "prime.inc"
#include "avx512.inc"
}  // namespace on_a
namespace on_b {
constexpr std::uint32_t kP = kPrimeB;
#include "prime.inc"
#include "avx512.inc"
}  // namespace on_b
#include "join.inc"
}  // namespace

const Kernels* avx512_kernels(std::uint32_t prime)
{
    if (!__builtin_cpu_supports("avx512f"))
        return nullptr;
    return prime == kPrimeA ? &on_a::kVectorKernels : &on_b::kVectorKernels;
}

JoinKernel avx512_join() { return __builtin_cpu_supports("avx512f") ? join_vector : nullptr; }

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx512_kernels(std::uint32_t) { return nullptr; }
JoinKernel avx512_join() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
