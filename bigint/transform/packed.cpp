// Products of decimal cells through transforms of packed words.
//
// 1. Pack: word j of an operand is sum over i < K of cell jK + i times 10^i,
//    so an operand of n cells becomes ceil(n / K) words below 10^K.
// 2. Convolve the words modulo kPrimeA and modulo kPrimeB (ntt.h), each a
//    cyclic convolution long enough not to wrap around.
// 3. Reconstruct each word column sum c from its residues (Garner):
//    c = r_A + A ((r_B - r_A) A^-1 mod B), exact when c < A B.
// 4. Carry: v = c + carry, word v mod 10^K, carry floor(v / 10^K); the
//    words become K cells each.
//
// Bound: a column sum is at most (10^K - 1)^2 L for L words of the shorter
// operand, so K is the largest of 6, 5, 4 with (10^K - 1)^2 L < A B
// ~ 4.69 * 10^17: K = 6 up to L = 469,762 words (2.8 million cells), K = 5 up
// to 4.7 * 10^7 words, and K = 4 beyond, up to 4.7 * 10^9 words, more than
// fits in memory. The carry stays below A B / (10^K - 1) + 1 and v below
// 2^60, inside 64 bits. Blocks (past the longest transform) add their column
// sums in 64-bit words: the totals are the full column sums, below 2^64 for
// every K and length above.
#include "packed.h"

#include "../bigint.h"
#include "../word_digits.h"
#include "ntt.h"
#include "plan.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace bigint_detail {

namespace {

using ntt::kPrimeA;
using ntt::kPrimeB;
using FieldA = ntt::Field<kPrimeA>;
using FieldB = ntt::Field<kPrimeB>;
constexpr std::uint64_t kModulus = std::uint64_t{kPrimeA} * kPrimeB;

// Transform buffers come from the cell shelf and are not zeroed: every
// transform writes its buffer whole.
using Buffer = std::vector<std::uint32_t, CellAllocator<std::uint32_t>>;

constexpr std::uint32_t power_of_ten(int k)
{
    std::uint32_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// The largest word column sum for K digits a word and L words.
constexpr bool fits(int k, std::uint64_t words)
{
    const std::uint64_t top = power_of_ten(k) - 1;
    return words < kModulus / (top * top);
}

// The high half of a 64 x 64-bit product; from 32-bit pieces where the
// compiler has no 128-bit type, so that no step calls a library helper.
inline std::uint64_t high_product(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<std::uint64_t>((static_cast<Wide>(a) * b) >> 64);
#else
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// floor(v / d) for v < 2^61 as floor(v M / 2^s), M = ceil(2^s / d) and
// s = 64 + floor(log2 d), so that M < 2^64 (Granlund and Montgomery, 1994).
// With v = q d + r, v M / 2^s = q + (r + v e / 2^s) / d for the error
// e = M d - 2^s < d; v e < 2^61 d <= 2^s keeps the fraction below 1.
template <int K>
struct Decimal {
    static constexpr std::uint32_t base = power_of_ten(K);
    static constexpr int shift = [] {
        int l = 0;
        while ((std::uint64_t{1} << (l + 1)) <= base)
            ++l;
        return 64 + l;
    }();
    static_assert(std::uint64_t{base} <= std::uint64_t{1} << (shift - 61));
    // ceil(2^shift / base), by long division one bit at a time.
    static constexpr std::uint64_t reciprocal = [] {
        std::uint64_t q = 0, r = 0;
        for (int bit = shift; bit >= 0; --bit) {
            r = 2 * r + (bit == shift ? 1 : 0);
            q = 2 * q + (r >= base ? 1 : 0);
            r = r >= base ? r - base : r;
        }
        return r != 0 ? q + 1 : q;
    }();

    static std::uint64_t divide(std::uint64_t v)
    {
        return high_product(v, reciprocal) >> (shift - 64);
    }
};

template <int K>
void pack(const std::int32_t* cells, std::size_t n, std::uint32_t* words)
{
    const std::size_t whole = n / K;
    for (std::size_t j = 0; j < whole; ++j)
        words[j] = word_of<K, std::uint32_t>(cells + j * K);
    if (n % K != 0) {
        std::uint32_t w = 0;
        for (std::size_t i = n; i-- > whole * K;)
            w = w * 10 + static_cast<std::uint32_t>(cells[i]);
        words[whole] = w;
    }
}

// The constants that turn an inverse's output, N c R^-1 (mod p) in [0, 4p),
// into c mod p: a Montgomery product with R^2 / N.
template <class F>
std::uint32_t unscale(int log)
{
    const std::uint64_t r = (std::uint64_t{1} << 32) % F::p;
    const std::uint64_t r2 = r * r % F::p;
    const std::uint64_t n_inv = F::power(static_cast<std::uint32_t>((std::uint64_t{1} << log) % F::p),
                                         F::p - 2);
    return static_cast<std::uint32_t>(r2 * n_inv % F::p);
}

// The word column sums of a block product from the two inverses (output n of
// each holds column (N - n) mod N), handed to sink(j, c) for j < count.
template <class Sink>
void reconstruct(const std::uint32_t* res_a, const std::uint32_t* res_b, int log,
                 std::size_t count, Sink&& sink)
{
    const std::size_t size = std::size_t{1} << log;
    const std::uint32_t scale_a = unscale<FieldA>(log), scale_b = unscale<FieldB>(log);
    // A^-1 mod B, as a Montgomery factor (times R) so that one product gives d A^-1.
    const std::uint64_t a_inv = FieldB::power(kPrimeA % kPrimeB, kPrimeB - 2);
    const auto a_inv_r = static_cast<std::uint32_t>((a_inv << 32) % kPrimeB);
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t at = j == 0 ? 0 : size - j;
        std::uint32_t ra = FieldA::mul(res_a[at], scale_a);  // [0, 2A)
        ra = ra >= kPrimeA ? ra - kPrimeA : ra;
        std::uint32_t rb = FieldB::mul(res_b[at], scale_b);  // [0, 2B)
        rb = rb >= kPrimeB ? rb - kPrimeB : rb;
        std::uint32_t ra_b = ra;  // ra mod B: A < 3B
        ra_b = ra_b >= kPrimeB ? ra_b - kPrimeB : ra_b;
        ra_b = ra_b >= kPrimeB ? ra_b - kPrimeB : ra_b;
        const std::uint32_t d = rb >= ra_b ? rb - ra_b : rb + kPrimeB - ra_b;
        std::uint32_t t = FieldB::mul(d, a_inv_r);
        t = t >= kPrimeB ? t - kPrimeB : t;
        sink(j, ra + std::uint64_t{kPrimeA} * t);
    }
}

// Carries word column sums into cells: one word (K cells) per column, then
// the carry's own digits, up to `limit` cells in all.
template <int K>
struct Carrier {
    std::int32_t* acc;
    std::size_t limit;
    std::uint64_t carry = 0;

    void operator()(std::size_t j, std::uint64_t c)
    {
        const std::uint64_t v = c + carry;
        carry = Decimal<K>::divide(v);
        const auto w = static_cast<std::uint32_t>(v - carry * Decimal<K>::base);
        if ((j + 1) * K <= limit) {
            put_digits<K>(acc + j * K, w);
        } else {
            std::uint32_t x = w;
            for (std::size_t i = j * K; i < limit; ++i, x /= 10)
                acc[i] = static_cast<std::int32_t>(x % 10);
            assert(x == 0 && "a product has at most n + m digits");
        }
    }

    // The cells above the last column: the carry's digits, zeros above them.
    void close(std::size_t from)
    {
        for (std::size_t i = from; i < limit; ++i, carry /= 10)
            acc[i] = static_cast<std::int32_t>(carry % 10);
        assert(carry == 0 && "a product has at most n + m digits");
    }
};

// The convolution of one block pair modulo one prime: fb holds the forward
// transform of b's block unless `square`, fa receives the inverse.
void convolve(std::uint32_t prime, std::uint32_t* fa, const std::uint32_t* fb, int log,
              std::size_t na)
{
    const ntt::Kernels& k = ntt::kernels(prime);
    k.convolve_points(fa, log, ntt::twiddles(prime, log), na, fb);
}

void forward(std::uint32_t prime, std::uint32_t* fb, int log, std::size_t nb)
{
    const ntt::Kernels& k = ntt::kernels(prime);
    k.forward_points(fb, log, ntt::twiddles(prime, log), nb);
}

template <int K>
void product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
             std::int32_t* acc, int log_limit)
{
    const bool square = a == b && n == m;
    const std::size_t wa = (n + K - 1) / K, wb = (m + K - 1) / K;  // words; wa >= wb
    const std::size_t columns = wa + wb - 1;
    const ntt::Plan plan = ntt::choose_plan(wa, wb, square, log_limit);
    const std::size_t size = std::size_t{1} << plan.log;
    Carrier<K> carrier{acc, n + m};

    if (plan.a_block >= wa && plan.b_block >= wb) {  // one transform each way
        Buffer a_points(2 * size), b_points(square ? 0 : 2 * size);
        std::uint32_t* fa[2] = {a_points.data(), a_points.data() + size};
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t prime = i == 0 ? kPrimeA : kPrimeB;
            std::uint32_t* fb = nullptr;
            if (!square) {
                fb = b_points.data() + i * size;
                pack<K>(b, m, fb);
                forward(prime, fb, plan.log, wb);
            }
            pack<K>(a, n, fa[i]);
            convolve(prime, fa[i], fb, plan.log, wa);
        }
        reconstruct(fa[0], fa[1], plan.log, columns, carrier);
        carrier.close(columns * K);
        return;
    }

    // Blocks: each block pair's column sums added up in 64-bit words.
    std::vector<std::uint64_t> sums(columns, 0);
    Buffer a_points(2 * size), b_points(2 * size);
    std::uint32_t* fa[2] = {a_points.data(), a_points.data() + size};
    std::uint32_t* fb[2] = {b_points.data(), b_points.data() + size};
    std::vector<std::uint32_t> a_words(wa), b_words(wb);
    pack<K>(a, n, a_words.data());
    pack<K>(b, m, b_words.data());
    for (std::size_t ob = 0; ob < wb; ob += plan.b_block) {
        const std::size_t mb = std::min(plan.b_block, wb - ob);
        for (int i = 0; i < 2; ++i) {
            std::copy(b_words.begin() + static_cast<std::ptrdiff_t>(ob),
                      b_words.begin() + static_cast<std::ptrdiff_t>(ob + mb), fb[i]);
            forward(i == 0 ? kPrimeA : kPrimeB, fb[i], plan.log, mb);
        }
        for (std::size_t oa = 0; oa < wa; oa += plan.a_block) {
            const std::size_t na = std::min(plan.a_block, wa - oa);
            for (int i = 0; i < 2; ++i) {
                std::copy(a_words.begin() + static_cast<std::ptrdiff_t>(oa),
                          a_words.begin() + static_cast<std::ptrdiff_t>(oa + na), fa[i]);
                convolve(i == 0 ? kPrimeA : kPrimeB, fa[i], fb[i], plan.log, na);
            }
            std::uint64_t* at = sums.data() + oa + ob;
            reconstruct(fa[0], fa[1], plan.log, na + mb - 1,
                        [at](std::size_t j, std::uint64_t c) { at[j] += c; });
        }
    }
    for (std::size_t j = 0; j < columns; ++j)
        carrier(j, sums[j]);
    carrier.close(columns * K);
}

}  // namespace

int packed_word_digits(std::size_t shorter)
{
    for (int k : {6, 5})
        if (fits(k, (shorter + k - 1) / static_cast<std::size_t>(k)))
            return k;
    return 4;
}

void packed_transform_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                              std::size_t m, std::int32_t* acc, int log_limit)
{
    assert(n > 0 && m > 0);
    if (n < m) {
        std::swap(a, b);
        std::swap(n, m);
    }
    switch (packed_word_digits(m)) {
    case 6:
        product<6>(a, n, b, m, acc, log_limit);
        break;
    case 5:
        product<5>(a, n, b, m, acc, log_limit);
        break;
    default:
        product<4>(a, n, b, m, acc, log_limit);
        break;
    }
}

}  // namespace bigint_detail
