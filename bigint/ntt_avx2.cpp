// AVX2 transform kernels, eight residues per vector. Compiled for any x86
// target with GCC or Clang and chosen at run time only when the processor
// reports AVX2; elsewhere avx2_kernels() is null and the scalar kernels run.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#define FACTPOW_TARGET __attribute__((target("avx2")))

namespace bigint_detail::ntt {

namespace {

using Reg = __m256i;
constexpr std::size_t kLanes = 8;

FACTPOW_TARGET inline Reg splat(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
FACTPOW_TARGET inline Reg load(const std::uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
FACTPOW_TARGET inline void store(std::uint32_t* p, Reg x)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
}
FACTPOW_TARGET inline Reg add(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
FACTPOW_TARGET inline Reg reverse_lanes(Reg x)
{
    return _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// The high halves of the 64-bit products in the even lanes of `even` and the
// odd lanes of `odd`, as eight 32-bit lanes.
FACTPOW_TARGET inline Reg high_halves(Reg even, Reg odd)
{
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
}

// a b R^-1 in [0, 2p) lane by lane: even and odd lanes are multiplied as
// 64-bit products (vpmuludq) and reduced as in the scalar reduce().
FACTPOW_TARGET inline Reg mont_mul(Reg a, Reg b)
{
    const Reg p = splat(kP), ni = splat(kPNegInv);
    Reg even = _mm256_mul_epu32(a, b);
    Reg odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));
    even = _mm256_add_epi64(even, _mm256_mul_epu32(_mm256_mul_epu32(even, ni), p));
    odd = _mm256_add_epi64(odd, _mm256_mul_epu32(_mm256_mul_epu32(odd, ni), p));
    return high_halves(even, odd);
}

// x w mod p in [0, 2p) by Shoup's method (see ntt.h), for any x < 2^32.
FACTPOW_TARGET inline Reg shoup_mul(Reg x, Reg w, Reg wq)
{
    const Reg even = _mm256_mul_epu32(x, wq);
    const Reg odd = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), _mm256_srli_epi64(wq, 32));
    const Reg q = high_halves(even, odd);
    return _mm256_sub_epi32(_mm256_mullo_epi32(x, w), _mm256_mullo_epi32(q, splat(kP)));
}

// s in [0, 4p) to [0, 2p), and v in [0, 2p) to [0, p): s - m wraps above s
// exactly when s < m.
FACTPOW_TARGET inline Reg fold(Reg s) { return _mm256_min_epu32(s, _mm256_sub_epi32(s, splat(2 * kP))); }
FACTPOW_TARGET inline Reg reduce_p(Reg v) { return _mm256_min_epu32(v, _mm256_sub_epi32(v, splat(kP))); }
FACTPOW_TARGET inline Reg add2(Reg a, Reg b) { return fold(_mm256_add_epi32(a, b)); }
// a - b + 2p, in (0, 4p): not folded.
FACTPOW_TARGET inline Reg sub_raw(Reg a, Reg b) { return _mm256_add_epi32(_mm256_sub_epi32(a, b), splat(2 * kP)); }

#include "ntt_butterflies.inc"

// The three levels shorter than a register (len 4, 2, 1) on 16 residues in
// x and y, with shuffles that bring each butterfly's two inputs into the same
// lane of u and v.
struct Tail {
    Twiddle w4, w2;
};

// Entries 4..7 twice over, and entries 2, 3 four times over, of one table.
FACTPOW_TARGET inline Reg repeat4(const std::uint32_t* t)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4)));
}
FACTPOW_TARGET inline Reg repeat2(const std::uint32_t* t)
{
    const auto lo = static_cast<int>(t[2]), hi = static_cast<int>(t[3]);
    return _mm256_set_epi32(hi, lo, hi, lo, hi, lo, hi, lo);
}

FACTPOW_TARGET inline Tail make_tail(Roots r)
{
    return {{repeat4(r.w), repeat4(r.q)}, {repeat2(r.w), repeat2(r.q)}};
}

// The 128-bit halves swap back the same way they were split.
FACTPOW_TARGET inline void split4(Reg x, Reg y, Reg& u, Reg& v)
{
    u = _mm256_permute2x128_si256(x, y, 0x20);
    v = _mm256_permute2x128_si256(x, y, 0x31);
}
FACTPOW_TARGET inline void split2(Reg x, Reg y, Reg& u, Reg& v)
{
    u = _mm256_unpacklo_epi64(x, y);
    v = _mm256_unpackhi_epi64(x, y);
}
FACTPOW_TARGET inline void split1(Reg x, Reg y, Reg& u, Reg& v)
{
    const __m256 fx = _mm256_castsi256_ps(x), fy = _mm256_castsi256_ps(y);
    u = _mm256_castps_si256(_mm256_shuffle_ps(fx, fy, _MM_SHUFFLE(2, 0, 2, 0)));
    v = _mm256_castps_si256(_mm256_shuffle_ps(fx, fy, _MM_SHUFFLE(3, 1, 3, 1)));
}
FACTPOW_TARGET inline void join1(Reg u, Reg v, Reg& x, Reg& y)
{
    x = _mm256_unpacklo_epi32(u, v);
    y = _mm256_unpackhi_epi32(u, v);
}

FACTPOW_TARGET void dif_tail(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 16) {
        Reg x = load(a + s), y = load(a + s + 8), u, v;
        split4(x, y, u, v);
        dif(u, v, t.w4);
        split4(u, v, x, y);
        split2(x, y, u, v);
        dif(u, v, t.w2);
        split2(u, v, x, y);  // unpacking twice restores the order
        split1(x, y, u, v);
        unit_butterfly(u, v);
        join1(u, v, x, y);
        store(a + s, x);
        store(a + s + 8, y);
    }
}

FACTPOW_TARGET void dit_head(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 16) {
        Reg x = load(a + s), y = load(a + s + 8), u, v;
        split1(x, y, u, v);
        unit_butterfly(u, v);
        join1(u, v, x, y);
        split2(x, y, u, v);
        dit(u, v, t.w2);
        split2(u, v, x, y);
        split4(x, y, u, v);
        dit(u, v, t.w4);
        split4(u, v, x, y);
        store(a + s, x);
        store(a + s + 8, y);
    }
}

// Entries 0..7 and 8..15 in two registers: each is looked up by the low three
// bits of a cell, and cells above 7 take the second.
struct DigitTable {
    Reg low, high;
};
FACTPOW_TARGET inline DigitTable digit_table(const std::uint32_t* digits)
{
    return {load(digits), load(digits + 8)};
}
FACTPOW_TARGET inline Reg look_up(const DigitTable& t, Reg cells)
{
    const Reg low = _mm256_permutevar8x32_epi32(t.low, cells);
    const Reg high = _mm256_permutevar8x32_epi32(t.high, cells);
    return _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(cells, splat(7)));
}

#include "ntt_levels.inc"

}  // namespace

const Kernels* avx2_kernels()
{
    return __builtin_cpu_supports("avx2") ? &kVectorKernels : nullptr;
}

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx2_kernels() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
