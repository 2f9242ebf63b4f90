// AVX-512 transform kernels, sixteen residues per vector, with the same
// arithmetic as the AVX2 ones (Shoup twiddles, Montgomery pointwise products,
// lazy residues in [0, 2p)). Only AVX-512F instructions are used. Chosen at run
// time where the processor reports AVX-512F; elsewhere avx512_kernels() is null.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)

#include <immintrin.h>

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as maybe uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define FACTPOW_AVX512 __attribute__((target("avx512f")))

namespace bigint_detail::ntt {

namespace {

FACTPOW_AVX512 inline __m512i splat(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }

FACTPOW_AVX512 inline __m512i high_halves(__m512i even, __m512i odd)
{
    return _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(even, 32), odd);
}

FACTPOW_AVX512 inline __m512i mont_mul(__m512i a, __m512i b)
{
    const __m512i p = splat(kP), ni = splat(kPNegInv);
    __m512i even = _mm512_mul_epu32(a, b);
    __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), _mm512_srli_epi64(b, 32));
    even = _mm512_add_epi64(even, _mm512_mul_epu32(_mm512_mul_epu32(even, ni), p));
    odd = _mm512_add_epi64(odd, _mm512_mul_epu32(_mm512_mul_epu32(odd, ni), p));
    return high_halves(even, odd);
}

FACTPOW_AVX512 inline __m512i shoup_mul(__m512i x, __m512i w, __m512i wq)
{
    const __m512i even = _mm512_mul_epu32(x, wq);
    const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), _mm512_srli_epi64(wq, 32));
    const __m512i q = high_halves(even, odd);
    return _mm512_sub_epi32(_mm512_mullo_epi32(x, w), _mm512_mullo_epi32(q, splat(kP)));
}

FACTPOW_AVX512 inline __m512i fold(__m512i s)
{
    return _mm512_min_epu32(s, _mm512_sub_epi32(s, splat(2 * kP)));
}
FACTPOW_AVX512 inline __m512i add2(__m512i a, __m512i b) { return fold(_mm512_add_epi32(a, b)); }
FACTPOW_AVX512 inline __m512i sub_raw(__m512i a, __m512i b)
{
    return _mm512_add_epi32(_mm512_sub_epi32(a, b), splat(2 * kP));
}

struct Twiddle {
    __m512i w, q;
};

FACTPOW_AVX512 inline void dif(__m512i& u, __m512i& v, Twiddle t)
{
    const __m512i s = add2(u, v);
    v = shoup_mul(sub_raw(u, v), t.w, t.q);
    u = s;
}
FACTPOW_AVX512 inline void dit(__m512i& u, __m512i& v, Twiddle t)
{
    const __m512i m = shoup_mul(v, t.w, t.q);
    v = fold(sub_raw(u, m));
    u = add2(u, m);
}

FACTPOW_AVX512 inline __m512i load(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
FACTPOW_AVX512 inline void store(std::uint32_t* p, __m512i x) { _mm512_storeu_si512(p, x); }
FACTPOW_AVX512 inline Twiddle twiddle_at(Roots r, std::size_t i) { return {load(r.w + i), load(r.q + i)}; }

// The four shortest levels (len 8, 4, 2, 1) work on 32 residues in two
// vectors x, y: a two-source permutation gathers the first inputs of the 16
// butterflies of a level into u and the second into v, and its inverse puts
// them back. Position i of the 32 is a first input when (i & len) == 0.
struct Level {
    __m512i to_u, to_v, back_x, back_y;  // permutation indices
    Twiddle t;
};

FACTPOW_AVX512 Level make_level(std::size_t len, Roots r)
{
    alignas(64) std::uint32_t iu[16], iv[16], bx[16], by[16], w[16], q[16];
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < 32; ++i) {
        if ((i & len) != 0)
            continue;
        iu[k] = i;
        iv[k] = i + static_cast<std::uint32_t>(len);
        w[k] = r.w[len + (i % len)];
        q[k] = r.q[len + (i % len)];
        // Inverse: position i comes from u[k], position i + len from v[k].
        std::uint32_t* back_u = i < 16 ? bx : by;
        back_u[i % 16] = k;
        const std::uint32_t j = i + static_cast<std::uint32_t>(len);
        std::uint32_t* back_v = j < 16 ? bx : by;
        back_v[j % 16] = 16 + k;
        ++k;
    }
    return {load(iu), load(iv), load(bx), load(by), {load(w), load(q)}};
}

struct TailLevels {
    Level l8, l4, l2, l1;
};

FACTPOW_AVX512 TailLevels make_tail(Roots r)
{
    return {make_level(8, r), make_level(4, r), make_level(2, r), make_level(1, r)};
}

template <bool Forward>
FACTPOW_AVX512 inline void tail_level(__m512i& x, __m512i& y, const Level& l)
{
    __m512i u = _mm512_permutex2var_epi32(x, l.to_u, y);
    __m512i v = _mm512_permutex2var_epi32(x, l.to_v, y);
    if (Forward)
        dif(u, v, l.t);
    else
        dit(u, v, l.t);
    x = _mm512_permutex2var_epi32(u, l.back_x, v);
    y = _mm512_permutex2var_epi32(u, l.back_y, v);
}

FACTPOW_AVX512 void dif_tail(std::uint32_t* a, std::size_t n, const TailLevels& t)
{
    for (std::size_t s = 0; s < n; s += 32) {
        __m512i x = load(a + s), y = load(a + s + 16);
        tail_level<true>(x, y, t.l8);
        tail_level<true>(x, y, t.l4);
        tail_level<true>(x, y, t.l2);
        tail_level<true>(x, y, t.l1);
        store(a + s, x);
        store(a + s + 16, y);
    }
}

FACTPOW_AVX512 void dit_head(std::uint32_t* a, std::size_t n, const TailLevels& t)
{
    for (std::size_t s = 0; s < n; s += 32) {
        __m512i x = load(a + s), y = load(a + s + 16);
        tail_level<false>(x, y, t.l1);
        tail_level<false>(x, y, t.l2);
        tail_level<false>(x, y, t.l4);
        tail_level<false>(x, y, t.l8);
        store(a + s, x);
        store(a + s + 16, y);
    }
}

// Levels len and len / 2 together (len >= 32), or level len alone (len >= 16).
FACTPOW_AVX512 inline void dif_pair(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    const std::size_t q = len / 2;
    for (std::size_t s = 0; s < n; s += 2 * len) {
        std::uint32_t* x = a + s;
        for (std::size_t j = 0; j < q; j += 16) {
            __m512i x0 = load(x + j), x1 = load(x + j + q);
            __m512i x2 = load(x + j + 2 * q), x3 = load(x + j + 3 * q);
            dif(x0, x2, twiddle_at(r, len + j));
            dif(x1, x3, twiddle_at(r, len + j + q));
            const Twiddle t = twiddle_at(r, q + j);
            dif(x0, x1, t);
            dif(x2, x3, t);
            store(x + j, x0);
            store(x + j + q, x1);
            store(x + j + 2 * q, x2);
            store(x + j + 3 * q, x3);
        }
    }
}
FACTPOW_AVX512 inline void dit_pair(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    const std::size_t q = len / 2;
    for (std::size_t s = 0; s < n; s += 2 * len) {
        std::uint32_t* x = a + s;
        for (std::size_t j = 0; j < q; j += 16) {
            __m512i x0 = load(x + j), x1 = load(x + j + q);
            __m512i x2 = load(x + j + 2 * q), x3 = load(x + j + 3 * q);
            const Twiddle t = twiddle_at(r, q + j);
            dit(x0, x1, t);
            dit(x2, x3, t);
            dit(x0, x2, twiddle_at(r, len + j));
            dit(x1, x3, twiddle_at(r, len + j + q));
            store(x + j, x0);
            store(x + j + q, x1);
            store(x + j + 2 * q, x2);
            store(x + j + 3 * q, x3);
        }
    }
}
template <bool Forward>
FACTPOW_AVX512 inline void single_level(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    for (std::size_t s = 0; s < n; s += 2 * len) {
        for (std::size_t j = 0; j < len; j += 16) {
            __m512i u = load(a + s + j), v = load(a + s + j + len);
            if (Forward)
                dif(u, v, twiddle_at(r, len + j));
            else
                dit(u, v, twiddle_at(r, len + j));
            store(a + s + j, u);
            store(a + s + j + len, v);
        }
    }
}

// Levels from `len` down to `last` (forward) or up from `len` to `last`
// (inverse), two at a time where two remain.
FACTPOW_AVX512 inline void dif_levels(std::uint32_t* a, std::size_t n, std::size_t len,
                                      std::size_t last, Roots r)
{
    for (; len >= 2 * last; len >>= 2)
        dif_pair(a, n, len, r);
    if (len >= last)
        single_level<true>(a, n, len, r);
}
FACTPOW_AVX512 inline void dit_levels(std::uint32_t* a, std::size_t n, std::size_t len,
                                      std::size_t last, Roots r)
{
    for (; 2 * len <= last; len <<= 2)
        dit_pair(a, n, 2 * len, r);
    if (len <= last)
        single_level<false>(a, n, len, r);
}

// As in the AVX2 kernels: long levels sweep the array, short ones run block
// by block while the block is in cache.
constexpr std::size_t kCacheBlock = std::size_t{1} << 13;

FACTPOW_AVX512 void forward_avx512(std::uint32_t* a, int log, Roots r)
{
    if (log < 5) {
        scalar_kernels().forward(a, log, r);
        return;
    }
    const std::size_t n = std::size_t{1} << log;
    const std::size_t block = n < kCacheBlock ? n : kCacheBlock;
    if (n > block)
        dif_levels(a, n, n / 2, block, r);
    const TailLevels t = make_tail(r);
    for (std::size_t s = 0; s < n; s += block) {
        if (block >= 32)
            dif_levels(a + s, block, block / 2, 16, r);
        dif_tail(a + s, block, t);
    }
}

FACTPOW_AVX512 void inverse_avx512(std::uint32_t* a, int log, Roots r)
{
    if (log < 5) {
        scalar_kernels().inverse(a, log, r);
        return;
    }
    const std::size_t n = std::size_t{1} << log;
    const std::size_t block = n < kCacheBlock ? n : kCacheBlock;
    const TailLevels t = make_tail(r);
    for (std::size_t s = 0; s < n; s += block) {
        dit_head(a + s, block, t);
        if (block >= 32)
            dit_levels(a + s, block, 16, block / 2, r);
    }
    if (n > block)
        dit_levels(a, n, block, n / 2, r);
}

FACTPOW_AVX512 void pointwise_avx512(std::uint32_t* a, const std::uint32_t* b, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        store(a + i, mont_mul(load(a + i), load(b + i)));
    for (; i < n; ++i)
        a[i] = mul(a[i], b[i]);
}

FACTPOW_AVX512 void finish_avx512(const std::uint32_t* a, std::int32_t* acc, std::size_t n,
                                  std::uint32_t k)
{
    const __m512i kv = splat(k), p = splat(kP);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512i v = mont_mul(load(a + i), kv);
        v = _mm512_min_epu32(v, _mm512_sub_epi32(v, p));
        _mm512_storeu_si512(acc + i, _mm512_add_epi32(_mm512_loadu_si512(acc + i), v));
    }
    for (; i < n; ++i) {
        const std::uint32_t v = mul(a[i], k);
        acc[i] += static_cast<std::int32_t>(v >= kP ? v - kP : v);
    }
}

}  // namespace

const Kernels* avx512_kernels()
{
    static const Kernels k{forward_avx512, inverse_avx512, pointwise_avx512, finish_avx512};
    return __builtin_cpu_supports("avx512f") ? &k : nullptr;
}

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx512_kernels() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
