// The rows and square kernels with AVX2, four 64-bit column sums a vector;
// chosen at run time where the processor has it.
#include "config.h"
#include "words/words.h"

#if defined(BIGINT_X86_KERNELS)

#include <immintrin.h>

#include <algorithm>

namespace bigint_detail::words {
namespace {
#define WORDS_TARGET __attribute__((target("avx2")))
using Reg = __m256i;
constexpr std::size_t kLanes = 4;
static_assert(kPadWords % kLanes == 0);
// v in both halves of every lane: product reads the low ones only, and a
// 32-bit broadcast takes v straight from memory, not through a general
// register.
WORDS_TARGET inline Reg splat(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
WORDS_TARGET inline Reg product(Reg a, Reg b) { return _mm256_mul_epu32(a, b); }
WORDS_TARGET inline Reg add(Reg a, Reg b) { return _mm256_add_epi64(a, b); }
WORDS_TARGET inline Reg load(const std::uint64_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
WORDS_TARGET inline void store(std::uint64_t* p, Reg x)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
}
#include "words/rows.inc"
}  // namespace
Kernels avx2_kernels() { return {add_rows, add_square, true}; }
}  // namespace bigint_detail::words

#else

namespace bigint_detail::words {
Kernels avx2_kernels() { return {nullptr, nullptr, false}; }
}  // namespace bigint_detail::words

#endif
