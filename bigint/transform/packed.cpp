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
#include "../tuning.h"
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
constexpr std::uint64_t kModulus = std::uint64_t{kPrimeA} * kPrimeB;

// Transform buffers come from the cell shelf and are not zeroed: every
// transform writes its buffer whole.
using Buffer = std::vector<std::uint32_t, CellAllocator<std::uint32_t>>;

// The largest word column sum for K digits a word and L words.
constexpr bool fits(int k, std::uint64_t words)
{
    const std::uint64_t top = power_of_ten(k) - 1;
    return words <= (kModulus - 1) / (top * top);
}

constexpr std::uint32_t kPrimes[2] = {kPrimeA, kPrimeB};

// The transforms of one block of words modulo both primes: `words` entries
// at points[0] (prime A), copied to points[1] (prime B), each scaled by its
// prime's entry factor; then either the forward transform (b's block, fb
// null) or the convolution with fb (null for a square).
void transform_block(std::uint32_t* const points[2], std::size_t words, int log,
                     std::uint32_t* const fb[2], bool convolve)
{
    std::copy(points[0], points[0] + words, points[1]);
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t prime = kPrimes[i];
        const ntt::Kernels& k = ntt::kernels(prime);
        const ntt::Roots roots = ntt::twiddles(prime, log);
        const std::uint32_t t = ntt::entry_factor(prime, log);
        k.scale(points[i], words, t,
                i == 0 ? ntt::Field<kPrimeA>::shoup_quotient(t) : ntt::Field<kPrimeB>::shoup_quotient(t));
        if (convolve)
            k.convolve_points(points[i], log, roots, words, fb != nullptr ? fb[i] : nullptr);
        else
            k.forward_points(points[i], log, roots, words);
    }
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
    // Two transforms of a's block, two of b's; the columns of a block product
    // (64-bit) then take the room of b's, or room of their own for a square.
    Buffer a_points(2 * size), b_points(2 * size);
    std::uint32_t* const fa[2] = {a_points.data(), a_points.data() + size};
    std::uint32_t* const fb[2] = {b_points.data(), b_points.data() + size};
    auto* const block_columns = reinterpret_cast<std::uint64_t*>(b_points.data());
    const ntt::JoinKernel join = ntt::join();

    if (plan.a_block >= wa && plan.b_block >= wb) {  // one transform each way
        if (!square) {
            pack_words<K>(b, m, fb[0]);
            transform_block(fb, wb, plan.log, nullptr, false);
        }
        pack_words<K>(a, n, fa[0]);
        transform_block(fa, wa, plan.log, square ? nullptr : fb, true);
        join(fa[0], fa[1], size, columns, block_columns);
        carry_columns<K>(block_columns, columns, acc, n + m);
        return;
    }

    // Blocks: each block pair's column sums added up in 64-bit words.
    std::vector<std::uint64_t> sums(columns, 0);
    std::vector<std::uint32_t> a_words(wa), b_words(wb);
    pack_words<K>(a, n, a_words.data());
    pack_words<K>(b, m, b_words.data());
    Buffer b_keep(2 * size);  // b's block transforms, kept over a's blocks
    std::uint32_t* const kb[2] = {b_keep.data(), b_keep.data() + size};
    for (std::size_t ob = 0; ob < wb; ob += plan.b_block) {
        const std::size_t mb = std::min(plan.b_block, wb - ob);
        std::copy(b_words.begin() + static_cast<std::ptrdiff_t>(ob),
                  b_words.begin() + static_cast<std::ptrdiff_t>(ob + mb), kb[0]);
        transform_block(kb, mb, plan.log, nullptr, false);
        for (std::size_t oa = 0; oa < wa; oa += plan.a_block) {
            const std::size_t na = std::min(plan.a_block, wa - oa);
            std::copy(a_words.begin() + static_cast<std::ptrdiff_t>(oa),
                      a_words.begin() + static_cast<std::ptrdiff_t>(oa + na), fa[0]);
            transform_block(fa, na, plan.log, kb, true);
            join(fa[0], fa[1], size, na + mb - 1, block_columns);
            std::uint64_t* const at = sums.data() + oa + ob;
            for (std::size_t j = 0; j + 1 < na + mb; ++j)
                at[j] += block_columns[j];
        }
    }
    carry_columns<K>(sums.data(), columns, acc, n + m);
}

}  // namespace

int packed_digits_cap = 6;

int packed_word_digits(std::size_t shorter)
{
    for (int k : {6, 5})
        if (k <= packed_digits_cap && fits(k, (shorter + k - 1) / static_cast<std::size_t>(k)))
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
