// The rows and square kernels with AVX-512F, eight 64-bit column sums a
// vector; chosen at run time where the processor has it (x86-64 only).
#include "config.h"
#include "words/words.h"

#if defined(BIGINT_X86_64_KERNELS)

#include <immintrin.h>

#include <algorithm>

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as (maybe) uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace bigint_detail::words {
namespace {
#define WORDS_TARGET __attribute__((target("avx512f")))
using Reg = __m512i;
constexpr std::size_t kLanes = 8;
static_assert(kPadWords % kLanes == 0);
// v in both halves of every lane (see avx2.cpp).
WORDS_TARGET inline Reg splat(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
WORDS_TARGET inline Reg product(Reg a, Reg b) { return _mm512_mul_epu32(a, b); }
WORDS_TARGET inline Reg add(Reg a, Reg b) { return _mm512_add_epi64(a, b); }
WORDS_TARGET inline Reg load(const std::uint64_t* p) { return _mm512_loadu_si512(p); }
WORDS_TARGET inline void store(std::uint64_t* p, Reg x) { _mm512_storeu_si512(p, x); }
#include "words/rows.inc"
}  // namespace
Kernels avx512_kernels() { return {add_rows, add_square, true}; }
}  // namespace bigint_detail::words

#else

namespace bigint_detail::words {
Kernels avx512_kernels() { return {nullptr, nullptr, false}; }
}  // namespace bigint_detail::words

#endif
