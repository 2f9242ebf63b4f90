// The cell kernels with NEON on 64-bit ARM, where it is part of the
// architecture (cells/kernels.h): addition, subtraction and the scan from
// cells/steps.inc on four 32-bit lanes, 16 cells a step, and the weighted
// word sums two words a step. Elsewhere neon_cell_kernels() is null.
#include "config.h"
#include "cells/kernels.h"
#include "cells/portable.h"
#include "cells/sets.h"

#if defined(BIGINT_NEON_KERNELS)
#include <arm_neon.h>
#endif

namespace bigint_detail {

#if defined(BIGINT_NEON_KERNELS)
namespace {

namespace neon {
#define CELL_TARGET
using Reg = int32x4_t;
constexpr std::size_t kLanes = 4;
inline Reg load(const std::int32_t* p) { return vld1q_s32(p); }
inline void store(std::int32_t* p, Reg x) { vst1q_s32(p, x); }
inline Reg add(Reg x, Reg y) { return vaddq_s32(x, y); }
inline Reg sub(Reg x, Reg y) { return vsubq_s32(x, y); }
inline Reg greater(Reg x, Reg y) { return vreinterpretq_s32_u32(vcgtq_s32(x, y)); }
inline Reg equal(Reg x, Reg y) { return vreinterpretq_s32_u32(vceqq_s32(x, y)); }
inline Reg both(Reg x, Reg y) { return vandq_s32(x, y); }
inline Reg splat(int v) { return vdupq_n_s32(v); }
// No move-mask on NEON: each lane keeps its own bit of the mask, and one
// horizontal addition gathers them.
inline std::uint32_t lane_bits(Reg m)
{
    static constexpr std::uint32_t kBits[4] = {1, 2, 4, 8};
    return vaddvq_u32(vandq_u32(vreinterpretq_u32_s32(m), vld1q_u32(kBits)));
}
// Four masks at once: lane i of register k keeps bit 4k + i, and the four
// registers are joined before the one horizontal addition.
#define CELL_LANE_BITS4 1
inline std::uint32_t lane_bits4(const Reg m[4])
{
    static constexpr std::uint32_t kBits[16] = {1,     2,     4,     8,      16,     32,
                                                64,    128,   256,   512,    1024,   2048,
                                                4096,  8192,  16384, 32768};
    uint32x4_t bits = vandq_u32(vreinterpretq_u32_s32(m[0]), vld1q_u32(kBits));
    for (int k = 1; k < 4; ++k)
        bits = vorrq_u32(bits, vandq_u32(vreinterpretq_u32_s32(m[k]), vld1q_u32(kBits + 4 * k)));
    return vaddvq_u32(bits);
}
inline Reg adjust(std::uint32_t window) { return vld1q_s32(kAdjust4.m[window & 0x1F]); }
#include "cells/steps.inc"
#undef CELL_LANE_BITS4
#undef CELL_TARGET
}  // namespace neon

// Words of four cells, four a step: one structure load sets cell i of the
// four words apart in register i, and w = c0 + 10 c1 + 100 c2 + 1000 c3 is
// three multiply-adds; another splits the four weights into low and high 32
// bits, and w e modulo 2^64 is w e_low + 2^32 w e_high.
std::uint64_t weighted_words_neon(const std::int32_t* c, std::size_t words,
                                  const std::uint64_t* e)
{
    uint64x2_t low = vdupq_n_u64(0), high = vdupq_n_u64(0);
    std::size_t j = 0;
    for (; j + 4 <= words; j += 4) {
        const uint32x4x4_t d = vld4q_u32(reinterpret_cast<const std::uint32_t*>(c + 4 * j));
        const uint32x4_t w =
            vmlaq_n_u32(vmlaq_n_u32(vmlaq_n_u32(d.val[0], d.val[1], 10), d.val[2], 100), d.val[3], 1000);
        const uint32x4x2_t ej = vld2q_u32(reinterpret_cast<const std::uint32_t*>(e + j));
        low = vmlal_high_u32(vmlal_u32(low, vget_low_u32(w), vget_low_u32(ej.val[0])), w, ej.val[0]);
        high = vmlal_high_u32(vmlal_u32(high, vget_low_u32(w), vget_low_u32(ej.val[1])), w, ej.val[1]);
    }
    const std::uint64_t s = vaddvq_u64(low) + (vaddvq_u64(high) << 32);
    return s + weighted_words_portable(c + 4 * j, words - j, e + j);
}

constexpr CellKernels kNeon{neon::add,
                            neon::subtract,
                            neon::highest_difference,
                            combine_short_cells<true>,
                            combine_short_cells<false>,
                            weighted_words_neon,
                            32};

}  // namespace

const CellKernels* neon_cell_kernels() { return &kNeon; }

#else

const CellKernels* neon_cell_kernels() { return nullptr; }

#endif

}  // namespace bigint_detail
