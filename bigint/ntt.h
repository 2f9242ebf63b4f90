// Number-theoretic transform over the prime p = 119 * 2^23 + 1, private to the
// library. Residues are kept lazily in [0, 2p) or [0, 4p) between butterflies
// (4p < 2^32). A twiddle
// w is applied by Shoup's method with its precomputed quotient
// w' = floor(w 2^32 / p): for any x < 2^32, x w - floor(x w' / 2^32) p lies in
// [0, 2p) and needs only the low and high halves of 32-bit products. The
// pointwise products, of two variable residues, use Montgomery's reduction
// with R = 2^32.
//
// Why one 30-bit prime is enough: a transform of length N = 2^k <= 2^23 (the
// largest power of two dividing p - 1) multiplies operands whose lengths add up
// to at most N + 1, so the shorter has at most 2^22 cells and every column sum
// is at most 81 * 2^22 = 339,738,624 < p. The inverse transform therefore
// yields each column sum itself, not just its residue.
#ifndef BIGINT_NTT_H
#define BIGINT_NTT_H

#include <cstddef>
#include <cstdint>

namespace bigint_detail::ntt {

inline constexpr std::uint32_t kP = 998244353;
inline constexpr int kMaxLog = 23;

// -p^-1 mod 2^32, by Newton's iteration x <- x (2 - p x), which doubles the
// number of correct low bits each time (p x = 1 mod 2^3 for x = p).
constexpr std::uint32_t negated_inverse()
{
    std::uint32_t x = kP;
    for (int i = 0; i < 4; ++i)
        x *= 2u - kP * x;
    return 0u - x;
}
inline constexpr std::uint32_t kPNegInv = negated_inverse();
static_assert(kP * (0u - kPNegInv) == 1u);

// t R^-1 mod p, in [0, 2p), for t < 2^32 p (every product here: operands
// below 4p and 2p, or 4p and p, stay below 8p^2 < 2^32 p).
inline std::uint32_t reduce(std::uint64_t t)
{
    const std::uint32_t m = static_cast<std::uint32_t>(t) * kPNegInv;
    return static_cast<std::uint32_t>((t + static_cast<std::uint64_t>(m) * kP) >> 32);
}

inline std::uint32_t mul(std::uint32_t a, std::uint32_t b)
{
    return reduce(static_cast<std::uint64_t>(a) * b);
}

// x w mod p in [0, 2p), for x < 2^32, w < p and wq = floor(w 2^32 / p).
inline std::uint32_t mul_shoup(std::uint32_t x, std::uint32_t w, std::uint32_t wq)
{
    const auto q = static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) * wq) >> 32);
    return x * w - q * kP;
}

// Twiddles for transforms up to 2^log: entry len + j (len a power of two below
// 2^log, j < len) of `w` holds r^j mod p for r a primitive (2 len)-th root of
// unity, and the same entry of `q` its Shoup quotient.
struct Roots {
    const std::uint32_t* w;
    const std::uint32_t* q;
};
// The roots, built once for the process and grown when a longer transform is
// asked for; safe to call from any thread, and the entries stay where they
// are. Both directions use them (see `inverse` below).
Roots twiddles(int log);

// The digits 0..9 of a product's operands enter the transforms multiplied by
// a factor T with T^2 = R / N (mod p) for transforms of N points. The
// pointwise Montgomery product of two transforms then carries T^2 R^-1 = 1/N,
// which cancels the inverse's factor N, so that the inverse yields the column
// sums themselves and no scaling pass follows. Such a T exists for every
// N = 2^k: R / N = 2^(32 - k), and 2 is a square mod p since p = 1 mod 8.
std::uint32_t digit_factor(int log);

// The kernels, in a scalar form and, where the processor has them, in AVX2
// or AVX-512.
// forward_cells: the forward transform of 2^log points of which point i is
// digits[cells[i]] for i < count (cells 0..9, digits a table of 16 entries)
// and the rest 0; the vector kernels skip the sums with the zero upper half
// when count is at most half the points.
// convolve_cells: the same forward transform, then the pointwise product with
// b (another forward transform, or the transform itself when b is null), then
// the inverse: the cyclic convolution, scaled as described above, in natural
// order. The vector kernels finish each cache-sized block of all three steps
// before the next.
// forward: natural order in, bit-reversed out (decimation in frequency).
// inverse: bit-reversed in, natural order out, with the forward roots: since
// sum_k C_k r^(nk) = N c_(-n mod N), output n holds N c_((N - n) mod N), and
// finish reads entries 1 .. N-1 in reverse. One table serves both ways.
// Values enter in [0, 2p); the forward leaves them there, the inverse in
// [0, 4p) (its vector butterflies are lazy), which finish accepts. Pointwise
// products are Montgomery products, a b R^-1.
struct Kernels {
    void (*forward_cells)(std::uint32_t* a, int log, Roots r, const std::int32_t* cells,
                          std::size_t count, const std::uint32_t* digits);
    void (*convolve_cells)(std::uint32_t* a, int log, Roots r, const std::int32_t* cells,
                           std::size_t count, const std::uint32_t* digits, const std::uint32_t* b);
    void (*forward)(std::uint32_t* a, int log, Roots r);
    void (*inverse)(std::uint32_t* a, int log, Roots r);
    // acc[i] += a[(size - i) mod size] mod p, fully reduced, for i < n <= size:
    // the inverse's output put back in order; with `add` false, acc[i] is set
    // to it instead.
    void (*finish)(const std::uint32_t* a, std::size_t size, std::int32_t* acc, std::size_t n,
                   bool add);
};
const Kernels& scalar_kernels();
const Kernels* avx2_kernels();    // null where unavailable
const Kernels* avx512_kernels();  // null where unavailable
// The widest kernels the processor runs, unless `forced_kernels` names others
// (tests run every set through the same cases).
const Kernels& best_kernels();
extern const Kernels* forced_kernels;

}  // namespace bigint_detail::ntt

#endif  // BIGINT_NTT_H
