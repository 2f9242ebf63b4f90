// The column sums of the hexadecimal leaves (WordPowers::combine in
// hex/hex_text.h) in one loop, compiled for each kernel set: the compiler
// vectorizes it with the set's widest 64-bit lanes (two with SSE2, four with
// AVX2, eight with AVX-512F), one multiplication of 32-bit halves and one
// addition a lane.
#include "config.h"
#include "hex/hex_text.h"
#include "isa.h"

#include <cstddef>
#include <cstdint>

namespace bigint_detail {
namespace {

#define HEX_COMBINE_BODY                                                        \
    for (std::size_t j = 0; j < n; ++j) {                                       \
        const std::uint64_t cj = c[j];                                          \
        const std::uint32_t* __restrict row = words + start[j];                 \
        std::uint64_t* __restrict out = columns;                                \
        const std::size_t length = start[j + 1] - start[j];                     \
        for (std::size_t i = 0; i < length; ++i)                                \
            out[i] += cj * row[i];                                              \
    }

void combine_portable(const std::uint32_t* c, std::size_t n, const std::uint32_t* words,
                      const std::size_t* start, std::uint64_t* columns)
{
    HEX_COMBINE_BODY
}

#if defined(BIGINT_X86_KERNELS)
__attribute__((target("avx2"))) void combine_avx2(const std::uint32_t* c, std::size_t n,
                                                  const std::uint32_t* words,
                                                  const std::size_t* start, std::uint64_t* columns)
{
    HEX_COMBINE_BODY
}
#endif

#if defined(BIGINT_X86_64_KERNELS)
__attribute__((target("avx512f"))) void combine_avx512(const std::uint32_t* c, std::size_t n,
                                                       const std::uint32_t* words,
                                                       const std::size_t* start,
                                                       std::uint64_t* columns)
{
    HEX_COMBINE_BODY
}
#endif

}  // namespace

CombineKernel combine_kernel()
{
    switch (chosen_isa()) {
#if defined(BIGINT_X86_64_KERNELS)
    case Isa::avx512:
        return combine_avx512;
#endif
#if defined(BIGINT_X86_KERNELS)
    case Isa::avx2:
        return combine_avx2;
#endif
    default:
        return combine_portable;
    }
}

}  // namespace bigint_detail
