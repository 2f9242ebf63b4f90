// AVX-512 transform kernels, sixteen residues per vector, with the same
// arithmetic and level structure as the AVX2 ones. Only AVX-512F instructions
// are used. Chosen at run time where the processor reports AVX-512F;
// elsewhere (and on 32-bit targets) avx512_kernels() is null.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)

#include <immintrin.h>

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as maybe uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define FACTPOW_TARGET __attribute__((target("avx512f")))

namespace bigint_detail::ntt {

namespace {

using Reg = __m512i;
constexpr std::size_t kLanes = 16;

FACTPOW_TARGET inline Reg splat(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
FACTPOW_TARGET inline Reg load(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
FACTPOW_TARGET inline void store(std::uint32_t* p, Reg x) { _mm512_storeu_si512(p, x); }
FACTPOW_TARGET inline Reg add(Reg a, Reg b) { return _mm512_add_epi32(a, b); }
FACTPOW_TARGET inline Reg reverse_lanes(Reg x)
{
    const Reg down = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm512_permutexvar_epi32(down, x);
}

FACTPOW_TARGET inline Reg high_halves(Reg even, Reg odd)
{
    return _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(even, 32), odd);
}

FACTPOW_TARGET inline Reg mont_mul(Reg a, Reg b)
{
    const Reg p = splat(kP), ni = splat(kPNegInv);
    Reg even = _mm512_mul_epu32(a, b);
    Reg odd = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), _mm512_srli_epi64(b, 32));
    even = _mm512_add_epi64(even, _mm512_mul_epu32(_mm512_mul_epu32(even, ni), p));
    odd = _mm512_add_epi64(odd, _mm512_mul_epu32(_mm512_mul_epu32(odd, ni), p));
    return high_halves(even, odd);
}

FACTPOW_TARGET inline Reg shoup_mul(Reg x, Reg w, Reg wq)
{
    const Reg even = _mm512_mul_epu32(x, wq);
    const Reg odd = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), _mm512_srli_epi64(wq, 32));
    const Reg q = high_halves(even, odd);
    return _mm512_sub_epi32(_mm512_mullo_epi32(x, w), _mm512_mullo_epi32(q, splat(kP)));
}

FACTPOW_TARGET inline Reg fold(Reg s) { return _mm512_min_epu32(s, _mm512_sub_epi32(s, splat(2 * kP))); }
FACTPOW_TARGET inline Reg reduce_p(Reg v) { return _mm512_min_epu32(v, _mm512_sub_epi32(v, splat(kP))); }
FACTPOW_TARGET inline Reg add2(Reg a, Reg b) { return fold(_mm512_add_epi32(a, b)); }
FACTPOW_TARGET inline Reg sub_raw(Reg a, Reg b) { return _mm512_add_epi32(_mm512_sub_epi32(a, b), splat(2 * kP)); }

#include "ntt_butterflies.inc"

// The four levels shorter than a register (len 8, 4, 2, 1) work on 32
// residues in two registers x, y: a two-source permutation gathers the first
// inputs of the 16 butterflies of a level into u and the second into v, and
// its inverse puts them back. Position i of the 32 is a first input when
// (i & len) == 0.
struct Level {
    Reg to_u, to_v, back_x, back_y;  // permutation indices
    Twiddle t;
};

FACTPOW_TARGET Level make_level(std::size_t len, Roots r)
{
    alignas(64) std::uint32_t iu[16], iv[16], bx[16], by[16], w[16], q[16];
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < 32; ++i) {
        if ((i & len) != 0)
            continue;
        const auto j = i + static_cast<std::uint32_t>(len);
        iu[k] = i;
        iv[k] = j;
        w[k] = r.w[len + (i % len)];
        q[k] = r.q[len + (i % len)];
        // Through pointers: GCC 12 with -fsanitize=undefined miscompiles a
        // store to (c ? bx : by)[i], an lvalue of array type.
        std::uint32_t* back_u = i < 16 ? bx : by;  // position i comes from u[k]
        back_u[i % 16] = k;
        std::uint32_t* back_v = j < 16 ? bx : by;  // position i + len from v[k]
        back_v[j % 16] = 16 + k;
        ++k;
    }
    return {load(iu), load(iv), load(bx), load(by), {load(w), load(q)}};
}

struct Tail {
    Level l8, l4, l2, l1;
};

FACTPOW_TARGET Tail make_tail(Roots r)
{
    return {make_level(8, r), make_level(4, r), make_level(2, r), make_level(1, r)};
}

template <bool Forward>
FACTPOW_TARGET inline void tail_level(Reg& x, Reg& y, const Level& l)
{
    Reg u = _mm512_permutex2var_epi32(x, l.to_u, y);
    Reg v = _mm512_permutex2var_epi32(x, l.to_v, y);
    if (Forward)
        dif(u, v, l.t);
    else
        dit(u, v, l.t);
    x = _mm512_permutex2var_epi32(u, l.back_x, v);
    y = _mm512_permutex2var_epi32(u, l.back_y, v);
}

FACTPOW_TARGET void dif_tail(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 32) {
        Reg x = load(a + s), y = load(a + s + 16);
        tail_level<true>(x, y, t.l8);
        tail_level<true>(x, y, t.l4);
        tail_level<true>(x, y, t.l2);
        tail_level<true>(x, y, t.l1);
        store(a + s, x);
        store(a + s + 16, y);
    }
}

FACTPOW_TARGET void dit_head(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 32) {
        Reg x = load(a + s), y = load(a + s + 16);
        tail_level<false>(x, y, t.l1);
        tail_level<false>(x, y, t.l2);
        tail_level<false>(x, y, t.l4);
        tail_level<false>(x, y, t.l8);
        store(a + s, x);
        store(a + s + 16, y);
    }
}

#include "ntt_levels.inc"

}  // namespace

const Kernels* avx512_kernels()
{
    return __builtin_cpu_supports("avx512f") ? &kVectorKernels : nullptr;
}

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx512_kernels() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
