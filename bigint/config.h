// The platform tests of the library, written once. Vector kernels are built
// with per-function target attributes, which GCC and Clang have; elsewhere
// (MSVC) only the portable kernels exist. SSE2 is part of x86-64, so code
// under BIGINT_X86_64 may use it without a run-time check.
#ifndef BIGINT_CONFIG_H
#define BIGINT_CONFIG_H

#if defined(__x86_64__) || defined(_M_X64)
#define BIGINT_X86_64 1
#endif

#if defined(__GNUC__) || defined(__clang__)
#if defined(__x86_64__) || defined(__i386__)
// x86 kernels with target attributes: SSE2, AVX2 (32- and 64-bit builds).
#define BIGINT_X86_KERNELS 1
#endif
#if defined(__x86_64__)
// AVX-512 kernels, and inline assembly that needs 64-bit registers.
#define BIGINT_X86_64_KERNELS 1
#endif
#if defined(__i386__)
// Inline assembly on 32-bit registers (divl: 64 by 32 bits, no helper call).
#define BIGINT_X86_32_KERNELS 1
#endif
#if defined(__aarch64__)
#define BIGINT_NEON_KERNELS 1
#endif
#endif

#endif  // BIGINT_CONFIG_H
