// Mid-size products: the schoolbook on words of eight decimal digits with
// 64-bit column sums, for operands too long for the decimal schoolbook and
// too short for transforms.
#ifndef BIGINT_WORDS_WORDS_H
#define BIGINT_WORDS_WORDS_H

#include "../isa.h"

#include <cstddef>
#include <cstdint>

namespace bigint_detail::words {

// Sets acc[k], k < n + m, to digit k (0..9) of the product of the n cells of
// a and the m cells of b (digits 0..9, least significant first), whatever
// acc held before; acc is distinct from a and b, which may be the same cells.
void schoolbook_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                        std::size_t m, std::int32_t* acc);

// The same for a multiplier b of m <= 9 cells (a value below 10^9): one pass
// over a in words of eight digits, each times b plus the carry, written
// straight back as cells.
inline constexpr std::size_t kShortCells = 9;
void short_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                   std::int32_t* acc);

// The kernel: acc[i + j] += a[j] b[i] for j < n and i < m, words below 10^8
// and at most kRows rows (m <= kRows), so that a column takes at most kRows
// products below 10^16 on top of a word below 10^8: below 2^61, the bound of
// the carries (word_digits.h). a[-kPadWords, 0) and a[n, n + kPadWords) hold
// zeros, and acc has room for n + m - 1 + kPadWords sums (those past the
// product's columns receive zeros), so that vector kernels need no tails. The
// kernels of every set agree exactly.
inline constexpr std::size_t kRows = 128;
inline constexpr std::size_t kPadWords = 32;
using RowsKernel = void (*)(const std::uint32_t* a, std::size_t n, const std::uint32_t* b,
                            std::size_t m, std::uint64_t* acc);
RowsKernel rows_kernel(Isa isa);

}  // namespace bigint_detail::words

#endif  // BIGINT_WORDS_WORDS_H
