// The cell kernels for x86 (cells/kernels.h): SSE2 and AVX2 ones (addition,
// subtraction and the scan from cells/steps.inc, the weighted word sums) and
// AVX-512 ones, each compiled for its target with a function attribute and
// chosen at run time (cells/kernels.cpp). Elsewhere the set functions below
// return null. The carry method is the one cells/steps.inc describes.
#include "config.h"
#include "cells/kernels.h"
#include "cells/portable.h"
#include "cells/sets.h"

#include <bit>

#if defined(BIGINT_X86_KERNELS)
#include <immintrin.h>
#endif

// GCC 12 reports the undefined pass-through operand inside its own AVX-512
// intrinsics as (maybe) uninitialized; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace bigint_detail {

#if defined(BIGINT_X86_KERNELS)
namespace {

// --- SSE2, the scalar set on x86 (every x86-64 has it; 32-bit x86 asks the
// processor): 16 cells a step ------------------------------------------------

#define SSE2_TARGET __attribute__((target("sse2")))

// The byte operations of cells/byte_steps.inc in SSE2, for the steps of 16
// cells and of 8.
namespace sse2_bytes {
#define CELL_TARGET SSE2_TARGET
using Bytes = __m128i;
CELL_TARGET inline Bytes splat_bytes(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
CELL_TARGET inline Bytes greater_bytes(Bytes x, Bytes y) { return _mm_cmpgt_epi8(x, y); }
CELL_TARGET inline Bytes equal_bytes(Bytes x, Bytes y) { return _mm_cmpeq_epi8(x, y); }
CELL_TARGET inline Bytes add_bytes(Bytes x, Bytes y) { return _mm_add_epi8(x, y); }
CELL_TARGET inline Bytes sub_bytes(Bytes x, Bytes y) { return _mm_sub_epi8(x, y); }
CELL_TARGET inline Bytes min_bytes(Bytes x, Bytes y) { return _mm_min_epu8(x, y); }
CELL_TARGET inline Bytes and_bytes(Bytes x, Bytes y) { return _mm_and_si128(x, y); }
CELL_TARGET inline std::uint32_t byte_bits(Bytes m)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(m));
}
// Byte j of c's bits to bytes 8j .. 8j + 7, then -1 where bit j is set.
CELL_TARGET inline Bytes carry_bytes(std::uint32_t c)
{
    Bytes spread = _mm_cvtsi32_si128(static_cast<int>(c));
    spread = _mm_unpacklo_epi8(spread, spread);
    spread = _mm_shuffle_epi32(_mm_unpacklo_epi16(spread, spread), 0x50);
    const Bytes bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
}
#undef CELL_TARGET
}  // namespace sse2_bytes

// Eight cells a step, for 8 to 15 cells: the step's bytes in the low half of
// a register, the high half zero and its bits dropped.
namespace sse2_half {
#define CELL_TARGET SSE2_TARGET
using namespace sse2_bytes;
constexpr std::size_t kStep = 8;

template <bool Add>
CELL_TARGET inline Bytes packed(const std::int32_t* a, const std::int32_t* b)
{
    __m128i s[2];
    for (std::size_t k = 0; k < 2; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * k));
        s[k] = Add ? _mm_add_epi32(x, y) : _mm_sub_epi32(x, y);
    }
    return _mm_packs_epi16(_mm_packs_epi32(s[0], s[1]), _mm_setzero_si128());
}
CELL_TARGET inline std::uint32_t byte_bits(Bytes m)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(m)) & 0xFF;
}
CELL_TARGET inline void store_cells(std::int32_t* out, Bytes d)
{
    const __m128i zero = _mm_setzero_si128(), low = _mm_unpacklo_epi8(d, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(low, zero));
}
template <bool Add>
CELL_TARGET inline std::uint32_t combine_short(std::int32_t* out, const std::int32_t* a,
                                               const std::int32_t* b, std::size_t n,
                                               std::uint32_t carry)
{
    return combine_cells<Add>(out, a, b, n, carry);
}
#include "cells/byte_steps.inc"
#undef CELL_TARGET
}  // namespace sse2_half

namespace sse2 {
#define CELL_TARGET SSE2_TARGET
using Reg = __m128i;
constexpr std::size_t kLanes = 4;
CELL_TARGET inline Reg load(const std::int32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
CELL_TARGET inline void store(std::int32_t* p, Reg x)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}
CELL_TARGET inline Reg equal(Reg x, Reg y) { return _mm_cmpeq_epi32(x, y); }
CELL_TARGET inline Reg both(Reg x, Reg y) { return _mm_and_si128(x, y); }
CELL_TARGET inline Reg splat(int v) { return _mm_set1_epi32(v); }
CELL_TARGET inline std::uint32_t lane_bits(Reg m)
{
    return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(m)));
}
#define CELL_SCAN_ONLY  // addition and subtraction: cells/byte_steps.inc
#include "cells/steps.inc"
#undef CELL_SCAN_ONLY

// Addition and subtraction, 16 cells a step (kStep, from cells/steps.inc)
// as bytes.
using namespace sse2_bytes;

template <bool Add>
CELL_TARGET inline Bytes packed(const std::int32_t* a, const std::int32_t* b)
{
    Reg s[4];
    for (std::size_t k = 0; k < 4; ++k) {
        const Reg x = load(a + 4 * k), y = load(b + 4 * k);
        s[k] = Add ? _mm_add_epi32(x, y) : _mm_sub_epi32(x, y);
    }
    return _mm_packs_epi16(_mm_packs_epi32(s[0], s[1]), _mm_packs_epi32(s[2], s[3]));
}
// For the short sums: cells of any value saturate, and are masked after.
CELL_TARGET inline Bytes cell_bytes(const std::int32_t* a)
{
    return _mm_packs_epi16(_mm_packs_epi32(load(a), load(a + 4)),
                           _mm_packs_epi32(load(a + 8), load(a + 12)));
}
CELL_TARGET inline Bytes lane_bytes()
{
    return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
CELL_TARGET inline void store_cells(std::int32_t* out, Bytes d)
{
    const Bytes zero = _mm_setzero_si128();
    const Bytes low = _mm_unpacklo_epi8(d, zero), high = _mm_unpackhi_epi8(d, zero);
    store(out, _mm_unpacklo_epi16(low, zero));
    store(out + 4, _mm_unpackhi_epi16(low, zero));
    store(out + 8, _mm_unpacklo_epi16(high, zero));
    store(out + 12, _mm_unpackhi_epi16(high, zero));
}
// From 8 to 15 cells, the steps of eight.
template <bool Add>
CELL_TARGET inline std::uint32_t combine_short(std::int32_t* out, const std::int32_t* a,
                                               const std::int32_t* b, std::size_t n,
                                               std::uint32_t carry)
{
    return sse2_half::combine<Add>(out, a, b, n, carry);
}
#define CELL_SHORT_SUM
#include "cells/byte_steps.inc"
#undef CELL_SHORT_SUM
#undef CELL_TARGET
}  // namespace sse2

SSE2_TARGET inline __m128i load4(const std::int32_t* p) { return sse2::load(p); }

// Words of four cells as in the AVX2 kernel, the products with 1, 10, 100,
// 1000 from one multiply-add of 16-bit halves (a cell c is the pair (c, 0)).
SSE2_TARGET std::uint64_t weighted_words_sse2(const std::int32_t* c, std::size_t words,
                                              const std::uint64_t* e)
{
    const __m128i scale = _mm_setr_epi32(1, 10, 100, 1000);
    __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
    std::size_t j = 0;
    for (; j + 2 <= words; j += 2) {
        __m128i x[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i y = _mm_madd_epi16(load4(c + 4 * j + 4 * static_cast<std::size_t>(h)), scale);
            const __m128i z = _mm_add_epi32(y, _mm_srli_epi64(y, 32));
            x[h] = _mm_add_epi32(z, _mm_shuffle_epi32(z, 0x4E));
        }
        const __m128i w = _mm_unpacklo_epi64(x[0], x[1]);
        const __m128i ej = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + j));
        low = _mm_add_epi64(low, _mm_mul_epu32(w, ej));
        high = _mm_add_epi64(high, _mm_mul_epu32(w, _mm_srli_epi64(ej, 32)));
    }
    alignas(16) std::uint64_t l[2], h[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(h), high);
    const std::uint64_t s = l[0] + l[1] + ((h[0] + h[1]) << 32);
    return s + weighted_words_portable(c + 4 * j, words - j, e + j);
}

constexpr CellKernels kSse2{sse2::add,          sse2::subtract,       sse2::highest_difference,
                            sse2::add_short,    sse2::subtract_short, weighted_words_sse2, 32};

// --- AVX2: 32 cells a step ----------------------------------------------------

#define AVX2_TARGET __attribute__((target("avx2")))

namespace avx2 {
#define CELL_TARGET AVX2_TARGET
using Reg = __m256i;
constexpr std::size_t kLanes = 8;
CELL_TARGET inline Reg load(const std::int32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
CELL_TARGET inline void store(std::int32_t* p, Reg x)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
}
CELL_TARGET inline Reg equal(Reg x, Reg y) { return _mm256_cmpeq_epi32(x, y); }
CELL_TARGET inline Reg both(Reg x, Reg y) { return _mm256_and_si256(x, y); }
CELL_TARGET inline Reg splat(int v) { return _mm256_set1_epi32(v); }
CELL_TARGET inline std::uint32_t lane_bits(Reg m)
{
    return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
}
// Addition and subtraction have their own step below.
#define CELL_SCAN_ONLY
#include "cells/steps.inc"
#undef CELL_SCAN_ONLY
#undef CELL_TARGET
}  // namespace avx2

AVX2_TARGET inline __m256i load8(const std::int32_t* p) { return avx2::load(p); }

// Addition and subtraction, 32 cells a step as bytes (cells/byte_steps.inc).
namespace bytes {
#define CELL_TARGET AVX2_TARGET
using Bytes = __m256i;
constexpr std::size_t kStep = 32;

// packs_epi32 and packs_epi16 work within 128-bit halves, which leaves
// groups of four cells in the order 0, 2, 4, 6, 1, 3, 5, 7 (group 2k + h is
// register k's half h); a permutation of 32-bit groups puts them in order.
template <bool Add>
CELL_TARGET inline Bytes packed(const std::int32_t* a, const std::int32_t* b)
{
    __m256i s[4];
    for (int k = 0; k < 4; ++k) {
        const __m256i x = load8(a + 8 * k), y = load8(b + 8 * k);
        s[k] = Add ? _mm256_add_epi32(x, y) : _mm256_sub_epi32(x, y);
    }
    const __m256i mixed =
        _mm256_packs_epi16(_mm256_packs_epi32(s[0], s[1]), _mm256_packs_epi32(s[2], s[3]));
    return _mm256_permutevar8x32_epi32(mixed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}
CELL_TARGET inline Bytes splat_bytes(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
CELL_TARGET inline Bytes greater_bytes(Bytes x, Bytes y) { return _mm256_cmpgt_epi8(x, y); }
CELL_TARGET inline Bytes equal_bytes(Bytes x, Bytes y) { return _mm256_cmpeq_epi8(x, y); }
CELL_TARGET inline Bytes add_bytes(Bytes x, Bytes y) { return _mm256_add_epi8(x, y); }
CELL_TARGET inline Bytes sub_bytes(Bytes x, Bytes y) { return _mm256_sub_epi8(x, y); }
CELL_TARGET inline Bytes min_bytes(Bytes x, Bytes y) { return _mm256_min_epu8(x, y); }
CELL_TARGET inline Bytes and_bytes(Bytes x, Bytes y) { return _mm256_and_si256(x, y); }
CELL_TARGET inline std::uint32_t byte_bits(Bytes m)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
}
// Byte j of c's bits to bytes 8j .. 8j + 7, then -1 where bit j is set.
CELL_TARGET inline Bytes carry_bytes(std::uint32_t c)
{
    const Bytes spread = _mm256_shuffle_epi8(
        _mm256_set1_epi32(static_cast<int>(c)),
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3,
                         3, 3, 3, 3, 3, 3, 3));
    const Bytes bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}
CELL_TARGET inline void store_cells(std::int32_t* out, Bytes d)
{
    const __m128i low = _mm256_castsi256_si128(d), high = _mm256_extracti128_si256(d, 1);
    avx2::store(out, _mm256_cvtepu8_epi32(low));
    avx2::store(out + 8, _mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
    avx2::store(out + 16, _mm256_cvtepu8_epi32(high));
    avx2::store(out + 24, _mm256_cvtepu8_epi32(_mm_srli_si128(high, 8)));
}
// Below 32 cells, the SSE2 steps (16 cells and the overlapping last).
template <bool Add>
CELL_TARGET inline std::uint32_t combine_short(std::int32_t* out, const std::int32_t* a,
                                               const std::int32_t* b, std::size_t n,
                                               std::uint32_t carry)
{
    return sse2::combine<Add>(out, a, b, n, carry);
}
// For the short sums: cells of any value saturate, and are masked after.
CELL_TARGET inline Bytes cell_bytes(const std::int32_t* a)
{
    const __m256i mixed = _mm256_packs_epi16(_mm256_packs_epi32(load8(a), load8(a + 8)),
                                             _mm256_packs_epi32(load8(a + 16), load8(a + 24)));
    return _mm256_permutevar8x32_epi32(mixed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}
CELL_TARGET inline Bytes lane_bytes()
{
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                            20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
}
namespace narrow = sse2;
#define CELL_NARROW_STEP
#define CELL_SHORT_SUM
#include "cells/byte_steps.inc"
#undef CELL_SHORT_SUM
#undef CELL_NARROW_STEP
#undef CELL_TARGET
}  // namespace bytes

// Words of four cells, four a step: each 128-bit lane's four products with
// 1, 10, 100, 1000 are summed across the lane, which leaves the word in both
// 64-bit halves; two loads' words are interleaved and put back in order.
// w e modulo 2^64 is w e_low + 2^32 w e_high, both 32-bit products.
AVX2_TARGET inline __m256i words4_avx2(const std::int32_t* c)
{
    const __m256i scale = _mm256_setr_epi32(1, 10, 100, 1000, 1, 10, 100, 1000);
    __m256i x[2];
    for (int h = 0; h < 2; ++h) {
        const __m256i y = _mm256_mullo_epi32(load8(c + 8 * h), scale);
        const __m256i z = _mm256_add_epi32(y, _mm256_srli_epi64(y, 32));
        x[h] = _mm256_add_epi32(z, _mm256_shuffle_epi32(z, 0x4E));
    }
    const __m256i mixed = _mm256_blend_epi32(x[0], x[1], 0xCC);  // words 0, 2, 1, 3
    return _mm256_permute4x64_epi64(mixed, 0xD8);
}

AVX2_TARGET std::uint64_t weighted_words_avx2(const std::int32_t* c, std::size_t words,
                                              const std::uint64_t* e)
{
    __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
    std::size_t j = 0;
    for (; j + 4 <= words; j += 4) {
        const __m256i w = words4_avx2(c + 4 * j);
        const __m256i ej = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + j));
        low = _mm256_add_epi64(low, _mm256_mul_epu32(w, ej));
        high = _mm256_add_epi64(high, _mm256_mul_epu32(w, _mm256_srli_epi64(ej, 32)));
    }
    alignas(32) std::uint64_t l[4], h[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(l), low);
    _mm256_store_si256(reinterpret_cast<__m256i*>(h), high);
    const std::uint64_t s = l[0] + l[1] + l[2] + l[3] + ((h[0] + h[1] + h[2] + h[3]) << 32);
    return s + weighted_words_portable(c + 4 * j, words - j, e + j);
}

constexpr CellKernels kAvx2{bytes::add,       bytes::subtract,       avx2::highest_difference,
                            bytes::add_short, bytes::subtract_short, weighted_words_avx2,
                            kShortSumCells};

}  // namespace

const CellKernels* sse2_cell_kernels() { return &kSse2; }
const CellKernels* avx2_cell_kernels() { return &kAvx2; }

#else

const CellKernels* sse2_cell_kernels() { return nullptr; }
const CellKernels* avx2_cell_kernels() { return nullptr; }

#endif  // BIGINT_X86_KERNELS

#if defined(BIGINT_X86_64_KERNELS)
namespace {


// --- AVX-512: 64 cells a step, the masks in mask registers -----------------------

#define AVX512_TARGET __attribute__((target("avx512f")))

AVX512_TARGET inline __m512i load16(const std::int32_t* p) { return _mm512_loadu_si512(p); }

AVX512_TARGET std::uint32_t add_avx512(std::int32_t* out, const std::int32_t* a,
                                       const std::int32_t* b, std::size_t n, std::uint32_t carry)
{
    const __m512i nine = _mm512_set1_epi32(9), ten = _mm512_set1_epi32(10),
                  one = _mm512_set1_epi32(1);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m512i s[4];
        std::uint64_t g = 0, p = 0;
        for (int k = 0; k < 4; ++k) {
            s[k] = _mm512_add_epi32(load16(a + i + 16 * k), load16(b + i + 16 * k));
            g |= std::uint64_t{_mm512_cmpgt_epi32_mask(s[k], nine)} << (16 * k);
            p |= std::uint64_t{_mm512_cmpeq_epi32_mask(s[k], nine)} << (16 * k);
        }
        // 64 lanes: the carry out is bit 63 of G or the sum's overflow.
        const std::uint64_t x = (g << 1) | carry, t = x + p;
        carry = static_cast<std::uint32_t>((g >> 63) | (t < x));
        const std::uint64_t c = t ^ p;
        for (int k = 0; k < 4; ++k) {
            const auto in = static_cast<__mmask16>(c >> (16 * k));
            const __m512i r = _mm512_mask_add_epi32(s[k], in, s[k], one);
            _mm512_storeu_si512(out + i + 16 * k,
                                _mm512_mask_sub_epi32(r, _mm512_cmpgt_epi32_mask(r, nine), r, ten));
        }
    }
    return bytes::add(out + i, a + i, b + i, n - i, carry);
}

AVX512_TARGET std::uint32_t subtract_avx512(std::int32_t* out, const std::int32_t* a,
                                            const std::int32_t* b, std::size_t n,
                                            std::uint32_t borrow)
{
    const __m512i zero = _mm512_setzero_si512(), ten = _mm512_set1_epi32(10),
                  one = _mm512_set1_epi32(1);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m512i d[4];
        std::uint64_t g = 0, p = 0;
        for (int k = 0; k < 4; ++k) {
            d[k] = _mm512_sub_epi32(load16(a + i + 16 * k), load16(b + i + 16 * k));
            g |= std::uint64_t{_mm512_cmplt_epi32_mask(d[k], zero)} << (16 * k);
            p |= std::uint64_t{_mm512_cmpeq_epi32_mask(d[k], zero)} << (16 * k);
        }
        const std::uint64_t x = (g << 1) | borrow, t = x + p;
        borrow = static_cast<std::uint32_t>((g >> 63) | (t < x));
        const std::uint64_t c = t ^ p;
        for (int k = 0; k < 4; ++k) {
            const auto in = static_cast<__mmask16>(c >> (16 * k));
            const __m512i r = _mm512_mask_sub_epi32(d[k], in, d[k], one);
            _mm512_storeu_si512(out + i + 16 * k,
                                _mm512_mask_add_epi32(r, _mm512_cmplt_epi32_mask(r, zero), r, ten));
        }
    }
    return bytes::subtract(out + i, a + i, b + i, n - i, borrow);
}

AVX512_TARGET std::size_t highest_difference_avx512(const std::int32_t* a, const std::int32_t* b,
                                                    std::size_t n)
{
    std::size_t i = n;
    for (; i >= 64; i -= 64) {
        std::uint64_t differ = 0;
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = i - 64 + 16 * static_cast<std::size_t>(k);
            differ |= std::uint64_t{_mm512_cmpneq_epi32_mask(load16(a + at), load16(b + at))}
                      << (16 * k);
        }
        if (differ != 0)
            return i - static_cast<std::size_t>(__builtin_clzll(differ));
    }
    return avx2::highest_difference(a, b, i);
}

AVX512_TARGET std::uint64_t weighted_words_avx512(const std::int32_t* c, std::size_t words,
                                                  const std::uint64_t* e)
{
    const __m512i scale = _mm512_setr_epi32(1, 10, 100, 1000, 1, 10, 100, 1000, 1, 10, 100,
                                            1000, 1, 10, 100, 1000);
    const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    __m512i low = _mm512_setzero_si512(), high = _mm512_setzero_si512();
    std::size_t j = 0;
    for (; j + 8 <= words; j += 8) {
        __m512i x[2];
        for (int h = 0; h < 2; ++h) {
            const __m512i y = _mm512_mullo_epi32(load16(c + 4 * j + 16 * h), scale);
            const __m512i z = _mm512_add_epi32(y, _mm512_srli_epi64(y, 32));
            x[h] = _mm512_add_epi32(z, _mm512_shuffle_epi32(z, _MM_PERM_BADC));
        }
        // Words 0, 4, 1, 5, 2, 6, 3, 7, then in order.
        const __m512i w = _mm512_permutexvar_epi64(order, _mm512_mask_blend_epi64(0xAA, x[0], x[1]));
        const __m512i ej = _mm512_loadu_si512(e + j);
        low = _mm512_add_epi64(low, _mm512_mul_epu32(w, ej));
        high = _mm512_add_epi64(high, _mm512_mul_epu32(w, _mm512_srli_epi64(ej, 32)));
    }
    const auto s = static_cast<std::uint64_t>(_mm512_reduce_add_epi64(low))
                   + (static_cast<std::uint64_t>(_mm512_reduce_add_epi64(high)) << 32);
    return s + weighted_words_avx2(c + 4 * j, words - j, e + j);
}

// The short sums take AVX2's steps.
constexpr CellKernels kAvx512{add_avx512,       subtract_avx512,       highest_difference_avx512,
                              bytes::add_short, bytes::subtract_short, weighted_words_avx512,
                              kShortSumCells};

}  // namespace

const CellKernels* avx512_cell_kernels() { return &kAvx512; }

#else

const CellKernels* avx512_cell_kernels() { return nullptr; }

#endif  // BIGINT_X86_64_KERNELS

}  // namespace bigint_detail
