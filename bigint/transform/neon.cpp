// NEON transform kernels, four residues per vector, with the arithmetic and
// level structure of the x86 vector ones: the portable kernel set's
// transforms on 64-bit ARM, where NEON is part of the architecture. Elsewhere
// neon_kernels() is null.
#include "config.h"
#include "transform/ntt.h"

#include <bit>

#if defined(BIGINT_NEON_KERNELS)

#include <arm_neon.h>

#define FACTPOW_TARGET

#define FACTPOW_WIDTH "neon.inc"

namespace bigint_detail::ntt {

#include "transform/instances.inc"

const Kernels* neon_kernels(std::uint32_t prime) { return both_primes(prime); }

JoinKernel neon_join() { return join_vector; }

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* neon_kernels(std::uint32_t) { return nullptr; }
JoinKernel neon_join() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
