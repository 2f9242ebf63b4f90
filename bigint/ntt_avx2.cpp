// AVX2 transform kernels, eight residues per vector. Compiled for any x86
// target with GCC or Clang and chosen at run time only when the processor
// reports AVX2; elsewhere avx2_kernels() is null and the scalar kernels run.
#include "ntt.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#define FACTPOW_AVX2 __attribute__((target("avx2")))

namespace bigint_detail::ntt {

namespace {

// a b R^-1 in [0, 2p) lane by lane: the even and odd lanes are multiplied as
// 64-bit products by vpmuludq and reduced as in the scalar reduce().
FACTPOW_AVX2 inline __m256i mont_mul(__m256i a, __m256i b)
{
    const __m256i p = _mm256_set1_epi32(static_cast<int>(kP));
    const __m256i ni = _mm256_set1_epi32(static_cast<int>(kPNegInv));
    __m256i even = _mm256_mul_epu32(a, b);
    __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));
    even = _mm256_add_epi64(even, _mm256_mul_epu32(_mm256_mul_epu32(even, ni), p));
    odd = _mm256_add_epi64(odd, _mm256_mul_epu32(_mm256_mul_epu32(odd, ni), p));
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
}

// x w mod p in [0, 2p) by Shoup's method (see ntt.h), for any x < 2^32.
FACTPOW_AVX2 inline __m256i shoup_mul(__m256i x, __m256i w, __m256i wq)
{
    const __m256i p = _mm256_set1_epi32(static_cast<int>(kP));
    const __m256i even = _mm256_mul_epu32(x, wq);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), _mm256_srli_epi64(wq, 32));
    const __m256i q = _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
    return _mm256_sub_epi32(_mm256_mullo_epi32(x, w), _mm256_mullo_epi32(q, p));
}

// s in [0, 4p) to [0, 2p): s - 2p wraps above s exactly when s < 2p.
FACTPOW_AVX2 inline __m256i fold(__m256i s)
{
    const __m256i p2 = _mm256_set1_epi32(static_cast<int>(2 * kP));
    return _mm256_min_epu32(s, _mm256_sub_epi32(s, p2));
}

FACTPOW_AVX2 inline __m256i add2(__m256i a, __m256i b) { return fold(_mm256_add_epi32(a, b)); }

// a - b + 2p, in (0, 4p): not folded.
FACTPOW_AVX2 inline __m256i sub_raw(__m256i a, __m256i b)
{
    const __m256i p2 = _mm256_set1_epi32(static_cast<int>(2 * kP));
    return _mm256_add_epi32(_mm256_sub_epi32(a, b), p2);
}

// Butterflies: decimation in frequency (u + v, (u - v) w) and in time
// (u + v w, u - v w).
struct Twiddle {
    __m256i w, q;
};

FACTPOW_AVX2 inline void dif(__m256i& u, __m256i& v, Twiddle t)
{
    const __m256i s = add2(u, v);
    v = shoup_mul(sub_raw(u, v), t.w, t.q);
    u = s;
}
FACTPOW_AVX2 inline void dit(__m256i& u, __m256i& v, Twiddle tw)
{
    const __m256i t = shoup_mul(v, tw.w, tw.q);
    v = fold(sub_raw(u, t));
    u = add2(u, t);
}

FACTPOW_AVX2 inline __m256i load(const std::uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
FACTPOW_AVX2 inline void store(std::uint32_t* p, __m256i x)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
}

// The three shortest levels (len 4, 2, 1) on 16 residues held in x and y,
// with shuffles that bring each butterfly's two inputs into the same lane.
struct Tail {
    Twiddle w4, w2;
};

// Entries 4..7 twice over, and entries 2, 3 four times over, of one table.
FACTPOW_AVX2 inline __m256i repeat4(const std::uint32_t* t)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4)));
}
FACTPOW_AVX2 inline __m256i repeat2(const std::uint32_t* t)
{
    const auto lo = static_cast<int>(t[2]), hi = static_cast<int>(t[3]);
    return _mm256_set_epi32(hi, lo, hi, lo, hi, lo, hi, lo);
}

FACTPOW_AVX2 inline Tail tail_twiddles(Roots r)
{
    return {{repeat4(r.w), repeat4(r.q)}, {repeat2(r.w), repeat2(r.q)}};
}

FACTPOW_AVX2 inline Twiddle twiddle_at(Roots r, std::size_t i)
{
    return {load(r.w + i), load(r.q + i)};
}

FACTPOW_AVX2 inline void split4(__m256i x, __m256i y, __m256i& u, __m256i& v)
{
    u = _mm256_permute2x128_si256(x, y, 0x20);
    v = _mm256_permute2x128_si256(x, y, 0x31);
}
FACTPOW_AVX2 inline void split2(__m256i x, __m256i y, __m256i& u, __m256i& v)
{
    u = _mm256_unpacklo_epi64(x, y);
    v = _mm256_unpackhi_epi64(x, y);
}
FACTPOW_AVX2 inline void join2(__m256i u, __m256i v, __m256i& x, __m256i& y)
{
    x = _mm256_unpacklo_epi64(u, v);
    y = _mm256_unpackhi_epi64(u, v);
}
FACTPOW_AVX2 inline void split1(__m256i x, __m256i y, __m256i& u, __m256i& v)
{
    u = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y),
                                              _MM_SHUFFLE(2, 0, 2, 0)));
    v = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y),
                                              _MM_SHUFFLE(3, 1, 3, 1)));
}
FACTPOW_AVX2 inline void join1(__m256i u, __m256i v, __m256i& x, __m256i& y)
{
    x = _mm256_unpacklo_epi32(u, v);
    y = _mm256_unpackhi_epi32(u, v);
}

// One level of butterflies over a[0, n), blocks of 2 len, len >= 8.
FACTPOW_AVX2 inline void dif_level(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    for (std::size_t s = 0; s < n; s += 2 * len) {
        for (std::size_t j = 0; j < len; j += 8) {
            __m256i u = load(a + s + j), v = load(a + s + j + len);
            dif(u, v, twiddle_at(r, len + j));
            store(a + s + j, u);
            store(a + s + j + len, v);
        }
    }
}
FACTPOW_AVX2 inline void dit_level(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    for (std::size_t s = 0; s < n; s += 2 * len) {
        for (std::size_t j = 0; j < len; j += 8) {
            __m256i u = load(a + s + j), v = load(a + s + j + len);
            dit(u, v, twiddle_at(r, len + j));
            store(a + s + j, u);
            store(a + s + j + len, v);
        }
    }
}

// Two levels at once (len and len / 2, len >= 16) over a[0, n): the radix-2
// butterflies of both, each residue loaded and stored once for the pair.
FACTPOW_AVX2 inline void dif_level_pair(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    const std::size_t q = len / 2;
    for (std::size_t s = 0; s < n; s += 2 * len) {
        std::uint32_t* x = a + s;
        for (std::size_t j = 0; j < q; j += 8) {
            __m256i x0 = load(x + j), x1 = load(x + j + q);
            __m256i x2 = load(x + j + 2 * q), x3 = load(x + j + 3 * q);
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
FACTPOW_AVX2 inline void dit_level_pair(std::uint32_t* a, std::size_t n, std::size_t len, Roots r)
{
    const std::size_t q = len / 2;
    for (std::size_t s = 0; s < n; s += 2 * len) {
        std::uint32_t* x = a + s;
        for (std::size_t j = 0; j < q; j += 8) {
            __m256i x0 = load(x + j), x1 = load(x + j + q);
            __m256i x2 = load(x + j + 2 * q), x3 = load(x + j + 3 * q);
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

// Levels len, len / 2, ..., 8 over a[0, n), in pairs where two remain.
FACTPOW_AVX2 inline void dif_levels(std::uint32_t* a, std::size_t n, std::size_t len,
                                    std::size_t last, Roots r)
{
    for (; len >= 2 * last; len >>= 2)
        dif_level_pair(a, n, len, r);
    if (len >= last)
        dif_level(a, n, len, r);
}
FACTPOW_AVX2 inline void dit_levels(std::uint32_t* a, std::size_t n, std::size_t len,
                                    std::size_t last, Roots r)
{
    for (; 2 * len <= last; len <<= 2)
        dit_level_pair(a, n, 2 * len, r);
    if (len <= last)
        dit_level(a, n, len, r);
}

FACTPOW_AVX2 void dif_tail(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 16) {
        __m256i x = load(a + s), y = load(a + s + 8), u, v;
        split4(x, y, u, v);
        dif(u, v, t.w4);
        split4(u, v, x, y);  // the 128-bit halves swap back the same way
        split2(x, y, u, v);
        dif(u, v, t.w2);
        join2(u, v, x, y);
        split1(x, y, u, v);
        const __m256i s2 = add2(u, v);  // the twiddle of len 1 is 1
        v = fold(sub_raw(u, v));
        join1(s2, v, x, y);
        store(a + s, x);
        store(a + s + 8, y);
    }
}

FACTPOW_AVX2 void dit_head(std::uint32_t* a, std::size_t n, const Tail& t)
{
    for (std::size_t s = 0; s < n; s += 16) {
        __m256i x = load(a + s), y = load(a + s + 8), u, v;
        split1(x, y, u, v);
        const __m256i s2 = add2(u, v);
        v = fold(sub_raw(u, v));
        join1(s2, v, x, y);
        split2(x, y, u, v);
        dit(u, v, t.w2);
        join2(u, v, x, y);
        split4(x, y, u, v);
        dit(u, v, t.w4);
        split4(u, v, x, y);
        store(a + s, x);
        store(a + s + 8, y);
    }
}

// Levels whose blocks are longer than kCacheBlock residues sweep the whole
// array; the shorter ones run block by block, each block finished while it is
// still in the level-1 or level-2 cache.
constexpr std::size_t kCacheBlock = std::size_t{1} << 13;

FACTPOW_AVX2 void forward_avx2(std::uint32_t* a, int log, Roots r)
{
    if (log < 4) {
        scalar_kernels().forward(a, log, r);
        return;
    }
    const std::size_t n = std::size_t{1} << log;
    const std::size_t block = n < kCacheBlock ? n : kCacheBlock;
    if (n > block)
        dif_levels(a, n, n / 2, block, r);  // levels n/2 .. block
    const Tail t = tail_twiddles(r);
    for (std::size_t s = 0; s < n; s += block) {
        dif_levels(a + s, block, block / 2, 8, r);
        dif_tail(a + s, block, t);
    }
}

FACTPOW_AVX2 void inverse_avx2(std::uint32_t* a, int log, Roots r)
{
    if (log < 4) {
        scalar_kernels().inverse(a, log, r);
        return;
    }
    const std::size_t n = std::size_t{1} << log;
    const std::size_t block = n < kCacheBlock ? n : kCacheBlock;
    const Tail t = tail_twiddles(r);
    for (std::size_t s = 0; s < n; s += block) {
        dit_head(a + s, block, t);
        dit_levels(a + s, block, 8, block / 2, r);
    }
    if (n > block)
        dit_levels(a, n, block, n / 2, r);  // levels block .. n/2
}

FACTPOW_AVX2 void pointwise_avx2(std::uint32_t* a, const std::uint32_t* b, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        store(a + i, mont_mul(load(a + i), load(b + i)));
    for (; i < n; ++i)
        a[i] = mul(a[i], b[i]);
}

FACTPOW_AVX2 void finish_avx2(const std::uint32_t* a, std::int32_t* acc, std::size_t n,
                              std::uint32_t k)
{
    const __m256i kv = _mm256_set1_epi32(static_cast<int>(k));
    const __m256i p = _mm256_set1_epi32(static_cast<int>(kP));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i v = mont_mul(load(a + i), kv);
        v = _mm256_min_epu32(v, _mm256_sub_epi32(v, p));
        __m256i* out = reinterpret_cast<__m256i*>(acc + i);
        _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), v));
    }
    for (; i < n; ++i) {
        const std::uint32_t v = mul(a[i], k);
        acc[i] += static_cast<std::int32_t>(v >= kP ? v - kP : v);
    }
}

}  // namespace

const Kernels* avx2_kernels()
{
    static const Kernels k{forward_avx2, inverse_avx2, pointwise_avx2, finish_avx2};
    return __builtin_cpu_supports("avx2") ? &k : nullptr;
}

}  // namespace bigint_detail::ntt

#else

namespace bigint_detail::ntt {
const Kernels* avx2_kernels() { return nullptr; }
}  // namespace bigint_detail::ntt

#endif
