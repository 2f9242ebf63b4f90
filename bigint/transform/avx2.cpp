// AVX2 transform kernels, eight residues per vector. Compiled for any x86
// target with GCC or Clang and chosen at run time only when the processor
// reports AVX2; elsewhere avx2_kernels() is null and the scalar kernels run.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#define FACTPOW_TARGET __attribute__((target("avx2")))

namespace bigint_detail::ntt {

namespace {
namespace on_a {
constexpr std::uint32_t kP = kPrimeA;
#include "prime.inc"
#include "avx2.inc"
}  // namespace on_a
namespace on_b {
constexpr std::uint32_t kP = kPrimeB;
#include "prime.inc"
#include "avx2.inc"
}  // namespace on_b
#include "join.inc"
}  // namespace

const Kernels* avx2_kernels(std::uint32_t prime)
{
    if (!__builtin_cpu_supports("avx2"))
        return nullptr;
    return prime == kPrimeA ? &on_a::kVectorKernels : &on_b::kVectorKernels;
}

JoinKernel avx2_join() { return __builtin_cpu_supports("avx2") ? join_vector : nullptr; }

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx2_kernels(std::uint32_t) { return nullptr; }
JoinKernel avx2_join() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
