// AVX-512 transform kernels, sixteen residues per vector, with the same
// arithmetic and level structure as the AVX2 ones. Only AVX-512F instructions
// are used. Chosen at run time where the processor reports AVX-512F;
// elsewhere (and on 32-bit targets) avx512_kernels() is null.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)

#include <immintrin.h>

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as (maybe) uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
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

// The high halves of the 64-bit products in the even lanes of `even` and the
// odd lanes of `odd`: one masked swap of neighbouring lanes.
FACTPOW_TARGET inline Reg high_halves(Reg even, Reg odd)
{
    return _mm512_mask_shuffle_epi32(odd, 0x5555, even, _MM_PERM_CDAB);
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

// The four levels shorter than a register (len 8, 4, 2, 1) work on chunks of
// 32 residues held in two registers. For each level an arrangement puts the
// first inputs of its 16 butterflies in the lanes of u and the second inputs
// in the same lanes of v; one pair of two-source permutations goes straight
// from one level's arrangement to the next, and from the natural order
// (x = positions 0..15, y = 16..31) in and back out.
struct Arrangement {
    std::uint32_t u[16], v[16];  // the chunk position held by each lane
};

Arrangement natural_order()
{
    Arrangement a{};
    for (std::uint32_t k = 0; k < 16; ++k) {
        a.u[k] = k;
        a.v[k] = 16 + k;
    }
    return a;
}

// Position i is a first input of level len when (i & len) == 0, paired with
// i + len.
Arrangement level_order(std::uint32_t len)
{
    Arrangement a{};
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < 32; ++i) {
        if ((i & len) == 0) {
            a.u[k] = i;
            a.v[k] = i + len;
            ++k;
        }
    }
    return a;
}

struct Route {
    Reg to_u, to_v;  // permutation indices: 0..15 from u, 16..31 from v
};

FACTPOW_TARGET Route route(const Arrangement& from, const Arrangement& to)
{
    alignas(64) std::uint32_t iu[16], iv[16];
    for (std::uint32_t k = 0; k < 16; ++k) {
        for (std::uint32_t j = 0; j < 16; ++j) {
            if (from.u[j] == to.u[k])
                iu[k] = j;
            if (from.v[j] == to.u[k])
                iu[k] = 16 + j;
            if (from.u[j] == to.v[k])
                iv[k] = j;
            if (from.v[j] == to.v[k])
                iv[k] = 16 + j;
        }
    }
    return {load(iu), load(iv)};
}

// The twiddles of level len in its arrangement: butterfly (i, i + len) takes
// entry len + i mod len.
FACTPOW_TARGET Twiddle level_twiddles(std::uint32_t len, Roots r)
{
    const Arrangement a = level_order(len);
    alignas(64) std::uint32_t w[16], q[16];
    for (std::uint32_t k = 0; k < 16; ++k) {
        w[k] = r.w[len + a.u[k] % len];
        q[k] = r.q[len + a.u[k] % len];
    }
    return {load(w), load(q)};
}

struct Tail {
    Twiddle t8, t4, t2;
    // Forward: natural -> 8 -> 4 -> 2 -> 1 -> natural; inverse the reverse.
    Route f8, f4, f2, f1, f_out;
    Route i1, i2, i4, i8, i_out;
};

// Built once: the routes are fixed, and the roots of levels 8 and below are
// the same entries in every table, whatever its length.
FACTPOW_TARGET const Tail& make_tail(Roots r)
{
    static const Tail tail = [r] {
        const Arrangement n = natural_order(), a8 = level_order(8), a4 = level_order(4),
                          a2 = level_order(2), a1 = level_order(1);
        return Tail{level_twiddles(8, r), level_twiddles(4, r), level_twiddles(2, r),
                    route(n, a8),  route(a8, a4), route(a4, a2), route(a2, a1), route(a1, n),
                    route(n, a1),  route(a1, a2), route(a2, a4), route(a4, a8), route(a8, n)};
    }();
    return tail;
}

FACTPOW_TARGET inline void follow(Reg& u, Reg& v, const Route& r)
{
    const Reg nu = _mm512_permutex2var_epi32(u, r.to_u, v);
    v = _mm512_permutex2var_epi32(u, r.to_v, v);
    u = nu;
}

FACTPOW_TARGET void dif_tail(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 32) {
        Reg u = load(a + s), v = load(a + s + 16);
        follow(u, v, t.f8);
        dif(u, v, t.t8);
        follow(u, v, t.f4);
        dif(u, v, t.t4);
        follow(u, v, t.f2);
        dif(u, v, t.t2);
        follow(u, v, t.f1);
        unit_butterfly(u, v);
        follow(u, v, t.f_out);
        store(a + s, u);
        store(a + s + 16, v);
    }
}

FACTPOW_TARGET void dit_head(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 32) {
        Reg u = load(a + s), v = load(a + s + 16);
        follow(u, v, t.i1);
        unit_butterfly(u, v);
        follow(u, v, t.i2);
        dit(u, v, t.t2);
        follow(u, v, t.i4);
        dit(u, v, t.t4);
        follow(u, v, t.i8);
        dit(u, v, t.t8);
        follow(u, v, t.i_out);
        store(a + s, u);
        store(a + s + 16, v);
    }
}

// The 16 table entries fit one register; a lane permutation looks them up.
struct DigitTable {
    Reg entries;
};
FACTPOW_TARGET inline DigitTable digit_table(const std::uint32_t* digits) { return {load(digits)}; }
FACTPOW_TARGET inline Reg look_up(const DigitTable& t, Reg cells)
{
    return _mm512_permutexvar_epi32(cells, t.entries);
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
