// The rows and square kernels with SSE2, two 64-bit column sums a vector:
// the portable set's kernels on x86-64, where every processor has SSE2.
// They keep the column block's sums in registers over every row, where the
// portable C++ kernels, vectorized by the compiler, load and store each
// column sum once a row. Elsewhere sse2_kernels() is null.
#include "config.h"
#include "words/words.h"

#if defined(BIGINT_X86_64_KERNELS)

#include <emmintrin.h>

#include <algorithm>

namespace bigint_detail::words {
namespace {
#define WORDS_TARGET __attribute__((target("sse2")))
using Reg = __m128i;
constexpr std::size_t kLanes = 2;
static_assert(kPadWords % kLanes == 0);
// v in both halves of every lane: product reads the low ones only.
WORDS_TARGET inline Reg splat(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
WORDS_TARGET inline Reg product(Reg a, Reg b) { return _mm_mul_epu32(a, b); }
WORDS_TARGET inline Reg add(Reg a, Reg b) { return _mm_add_epi64(a, b); }
WORDS_TARGET inline Reg load(const std::uint64_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
WORDS_TARGET inline void store(std::uint64_t* p, Reg x)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}
#include "words/rows.inc"
}  // namespace
Kernels sse2_kernels() { return {add_rows, add_square, true}; }
}  // namespace bigint_detail::words

#else

namespace bigint_detail::words {
Kernels sse2_kernels() { return {nullptr, nullptr, false}; }
}  // namespace bigint_detail::words

#endif
