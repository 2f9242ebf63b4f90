// Number-theoretic transforms over two primes below 2^30, private to the
// library: the arithmetic modulo each prime, the twiddle tables, and the
// kernels (portable C++, SSE2, NEON, AVX2, AVX-512) behind one dispatch point.
//
// Residues are kept lazily in [0, 2p) or [0, 4p) between butterflies
// (4p < 2^32 for p < 2^30). A twiddle w is applied by Shoup's method with its
// precomputed quotient w' = floor(w 2^32 / p): for any x < 2^32,
// x w - floor(x w' / 2^32) p lies in [0, 2p) and needs only the low and high
// halves of 32-bit products. The pointwise products, of two variable
// residues, use Montgomery's reduction with R = 2^32.
//
// The primes: kPrimeA = 119 * 2^23 + 1 and kPrimeB = 7 * 2^26 + 1, both with
// the primitive root 3. Transforms of up to 2^23 points (kMaxLog, the largest
// power of two dividing kPrimeA - 1) exist modulo both.
// Products of packed words (packed.h) are convolved modulo both and joined
// by the Chinese remainder theorem: column sums below kPrimeA kPrimeB
// ~ 4.7 * 10^17 come out exact.
#ifndef BIGINT_TRANSFORM_NTT_H
#define BIGINT_TRANSFORM_NTT_H

#include "isa.h"

#include <cstddef>
#include <cstdint>

namespace bigint_detail::ntt {

inline constexpr std::uint32_t kPrimeA = 998244353;
inline constexpr std::uint32_t kPrimeB = 469762049;
inline constexpr int kMaxLog = 23;

// Arithmetic modulo P, for P < 2^30.
template <std::uint32_t P>
struct Field {
    static_assert(P < (1u << 30) && P % 2 == 1, "lazy butterflies need 4p < 2^32");
    static constexpr std::uint32_t p = P;

    // -p^-1 mod 2^32, by Newton's iteration x <- x (2 - p x), which doubles
    // the number of correct low bits each time (p x = 1 mod 2^3 for x = p).
    static constexpr std::uint32_t negated_inverse()
    {
        std::uint32_t x = P;
        for (int i = 0; i < 4; ++i)
            x *= 2u - P * x;
        return 0u - x;
    }
    static constexpr std::uint32_t neg_inv = negated_inverse();
    static_assert(P * (0u - neg_inv) == 1u);

    // t R^-1 mod p, in [0, 2p), for t < 2^32 p (every product here: operands
    // below 4p and 2p, or 4p and p, stay below 8p^2 < 2^32 p).
    static std::uint32_t reduce(std::uint64_t t)
    {
        const std::uint32_t m = static_cast<std::uint32_t>(t) * neg_inv;
        return static_cast<std::uint32_t>((t + static_cast<std::uint64_t>(m) * P) >> 32);
    }
    static std::uint32_t mul(std::uint32_t a, std::uint32_t b)
    {
        return reduce(static_cast<std::uint64_t>(a) * b);
    }
    // x w mod p in [0, 2p), for x < 2^32, w < p and wq = floor(w 2^32 / p).
    static std::uint32_t mul_shoup(std::uint32_t x, std::uint32_t w, std::uint32_t wq)
    {
        const auto q = static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) * wq) >> 32);
        return x * w - q * P;
    }
    // floor(w 2^32 / p) for w < p: a double-precision estimate, off by at
    // most one either way, corrected with the exact remainder w 2^32 - q p
    // (no 64-bit division, which 32-bit targets make a library call).
    static std::uint32_t shoup_quotient(std::uint32_t w)
    {
        const std::uint64_t top = static_cast<std::uint64_t>(w) << 32;
        auto q = static_cast<std::uint64_t>(static_cast<double>(w) * (4294967296.0 / P));
        if (q * P > top)
            --q;
        else if (top - q * P >= P)
            ++q;
        return static_cast<std::uint32_t>(q);
    }
    static std::uint32_t power(std::uint32_t b, std::uint64_t e)
    {
        std::uint64_t r = 1, x = b;
        for (; e != 0; e >>= 1) {
            if (e & 1)
                r = r * x % P;
            x = x * x % P;
        }
        return static_cast<std::uint32_t>(r);
    }
};

// Twiddles for transforms up to 2^log: entry len + j (len a power of two below
// 2^log and below 2^kTableLog, j < len) of `w` holds r^j mod p for r a
// primitive (2 len)-th root of unity, and the same entry of `q` its Shoup
// quotient. The levels of 2^kTableLog and up are not tabulated (a table of
// 2^23 points would take 64 MiB for the two primes, and the first product
// of that length would pay for its pages): their twiddles are made as the
// butterflies run, kLanes at a time, from level[L] for len = 2^L, which holds
// r^l R mod p for l <= 16 (R = 2^32, Montgomery's form) and r^(len/2) R. The
// vector kernels take those levels only in the sweeps over whole blocks
// longer than their cache-sized blocks of 2^13 points (levels.inc), where
// the chain's one Montgomery product a register costs less than loading a
// twiddle and its quotient: with 2^13 rather than 2^15 (AVX2, AMD EPYC,
// fastest of five alternating runs) a 10^5-digit product takes 0.56 ms
// against 0.64, 3 10^5 digits 2.41 against 2.72, 10^6 digits 9.5 against
// 10.5, and a 10^5-digit square 27.6 million instructions against 28.3. The
// table is 64 KiB a prime.
inline constexpr int kTableLog = 13;
struct LevelRoots {
    std::uint32_t lanes[17];
    std::uint32_t quarter;
};
struct Roots {
    const std::uint32_t* w;
    const std::uint32_t* q;
    const LevelRoots* level;  // indexed by L, for kTableLog <= L < kMaxLog
};
// r^e R mod p in [0, p) for the root r of `level` (r^e in Montgomery's form),
// by squaring in Montgomery's form from level.lanes[0] = R and lanes[1] = r R:
// where a chain of twiddles starts at j = e.
template <std::uint32_t P>
std::uint32_t level_root_power(const LevelRoots& level, std::uint64_t e)
{
    std::uint32_t x = level.lanes[0], b = level.lanes[1];
    for (; e != 0; e >>= 1) {
        if (e & 1)
            x = Field<P>::mul(x, b);
        b = Field<P>::mul(b, b);  // operands below 2p: products below 4p^2 < 2^32 p
    }
    return x >= P ? x - P : x;
}
// The roots modulo `prime` (kPrimeA or kPrimeB), built once for the process
// and grown when a longer transform is asked for; safe to call from any
// thread, and the entries stay where they are. Both directions use them (see
// `inverse` below).
Roots twiddles(std::uint32_t prime, int log);

// Points enter the transforms multiplied (by `scale`) by a factor T with
// T^2 = R / N (mod p) for transforms of N points. The pointwise
// Montgomery product of two transforms then carries T^2 R^-1 = 1/N, which
// cancels the inverse's factor N, so that the inverse yields the convolution
// itself and no scaling pass follows. Such a T exists for every N = 2^k:
// R / N = 2^(32 - k), and 2 is a square mod p since p = 1 mod 8.
std::uint32_t entry_factor(std::uint32_t prime, int log);

// The kernels of one prime, in a portable C++ form and, where the processor
// has them, in SSE2, NEON, AVX2 or AVX-512. Every kernel takes 2^log points.
// forward_points: the forward transform of the points a[0, count), below 2p,
// and zeros above; a[count, 2^log) need not hold anything (it is written).
// convolve_points: the same forward transform, then the pointwise product
// with b (another forward transform, or the transform itself when b is null),
// then the inverse: the cyclic convolution in natural order, times N R^-1
// (which the entry factor cancels, see above). The vector kernels finish each
// cache-sized block of all three steps before the next, and skip the sums
// with the zero upper half when count is at most half the points.
// forward: natural order in, bit-reversed out (decimation in frequency).
// inverse: bit-reversed in, natural order out, with the forward roots: since
// sum_k C_k r^(nk) = N c_(-n mod N), output n holds N c_((N - n) mod N), and
// readers take entries 1 .. N-1 in reverse. One table serves both ways.
// Values enter in [0, 2p); the forward leaves them there, the inverse in
// [0, 4p) (its vector butterflies are lazy). Pointwise products are
// Montgomery products, a b R^-1.
struct Kernels {
    void (*forward_points)(std::uint32_t* a, int log, Roots r, std::size_t count);
    void (*convolve_points)(std::uint32_t* a, int log, Roots r, std::size_t count,
                            const std::uint32_t* b);
    void (*forward)(std::uint32_t* a, int log, Roots r);
    void (*inverse)(std::uint32_t* a, int log, Roots r);
    // a[i] = a[i] w mod p in [0, 2p) for i < count, any a[i] < 2^32, with
    // wq = floor(w 2^32 / p) (Shoup).
    void (*scale)(std::uint32_t* a, std::size_t count, std::uint32_t w, std::uint32_t wq);
    // out = the inverse of the pointwise Montgomery product of two forward
    // transforms a and b (entries below 2p), 2^log points each: the last two
    // steps of convolve_points, for transforms kept apart. out may be a.
    void (*product_inverse)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
                            int log, Roots r);
    // out[i] = acc[i] + t a[i] b[i] R^-1 mod p in [0, 2p) for i < count, with
    // t = 2 when `twice` and 1 otherwise, and acc[i] = 0 when acc is null:
    // pointwise products of forward transforms (entries below 2p) summed
    // before one inverse. out may be acc.
    void (*multiply_add)(std::uint32_t* out, const std::uint32_t* acc, const std::uint32_t* a,
                         const std::uint32_t* b, std::size_t count, bool twice);
    // The top two levels alone, for the butterfly groups j in [first, last) of
    // [0, N / 4) (the points j + i N / 4, i < 4; first and last multiples of
    // 64, N = 2^log >= 256): forward_top as forward_points takes them (the
    // points from count on read as zeros, and written), inverse_top as inverse
    // does. Groups are independent, so ranges may run on different threads.
    // Between the two, each quarter of the points is a transform of N / 4
    // points of its own (forward, or convolve_points with count N / 4 and b's
    // same quarter), since a level's twiddles depend on the position within
    // its block only.
    void (*forward_top)(std::uint32_t* a, int log, Roots r, std::size_t count, std::size_t first,
                        std::size_t last);
    void (*inverse_top)(std::uint32_t* a, int log, Roots r, std::size_t first, std::size_t last);
};

// The kernels for `prime` of `isa`, which must be available. The portable
// set (Isa::scalar) takes the SSE2 kernels on x86 processors that have SSE2
// (sse2.cpp), the NEON ones on 64-bit ARM (neon.cpp), and the portable C++
// kernels elsewhere.
const Kernels& kernels_of(Isa isa, std::uint32_t prime);
// The portable C++ kernels, the reference of every vector kernel.
const Kernels& portable_kernels(std::uint32_t prime);
inline const Kernels& kernels(std::uint32_t prime) { return kernels_of(chosen_isa(), prime); }

// The Chinese remainder theorem for two inverses' outputs (entries in
// [0, 4p), output n holding column (N - n) mod N): out[j - first], for j in
// [first, first + count), the column c in [0, A B) with
// c = res_a[(size - j) mod size] (mod A) and c = res_b[(size - j) mod size]
// (mod B), by Garner's formula c = r_A + A ((r_B - r_A) A^-1 mod B).
inline std::uint64_t join_column(std::uint32_t xa, std::uint32_t xb);
using JoinKernel = void (*)(const std::uint32_t* res_a, const std::uint32_t* res_b,
                            std::size_t size, std::size_t first, std::size_t count,
                            std::uint64_t* out);
JoinKernel join_kernel(Isa isa);
JoinKernel portable_join();  // the portable C++ one, the reference
inline JoinKernel join() { return join_kernel(chosen_isa()); }
// A^-1 mod B, times R mod B: a Montgomery product with it multiplies by A^-1.
inline constexpr std::uint32_t kInverseAR = [] {
    std::uint64_t r = 1, x = kPrimeA % kPrimeB;
    for (std::uint32_t e = kPrimeB - 2; e != 0; e >>= 1) {
        if (e & 1)
            r = r * x % kPrimeB;
        x = x * x % kPrimeB;
    }
    return static_cast<std::uint32_t>((r << 32) % kPrimeB);
}();

// One column from entries xa, xb in [0, 4A) and [0, 4B).
inline std::uint64_t join_column(std::uint32_t xa, std::uint32_t xb)
{
    auto reduced = [](std::uint32_t x, std::uint32_t p) {
        x = x >= 2 * p ? x - 2 * p : x;
        return x >= p ? x - p : x;
    };
    const std::uint32_t ra = reduced(xa, kPrimeA), rb = reduced(xb, kPrimeB);
    const std::uint32_t ra_b = ra % kPrimeB;
    const std::uint32_t d = rb >= ra_b ? rb - ra_b : rb + kPrimeB - ra_b;
    std::uint32_t t = Field<kPrimeB>::mul(d, kInverseAR);
    t = t >= kPrimeB ? t - kPrimeB : t;
    return ra + std::uint64_t{kPrimeA} * t;
}

}  // namespace bigint_detail::ntt

#endif  // BIGINT_TRANSFORM_NTT_H
