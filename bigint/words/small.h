// Products of operands of up to some hundreds of cells, read once into
// machine words, multiplied column by column and written once, digits
// only, into the receiver's own storage: no accumulator, no closing
// normalize.
#ifndef BIGINT_WORDS_SMALL_H
#define BIGINT_WORDS_SMALL_H

#include "bigint.h"

#include <cstddef>

namespace bigint_detail::words {

// The most cells an operand of small_product_into may have in this build:
// words of 16 digits with 128-bit column sums where the compiler has 128-bit
// products, else words of eight digits with 64-bit sums.
#if defined(__SIZEOF_INT128__)
inline constexpr std::size_t kSmallWordDigits = 16;
inline constexpr std::size_t kSmallProductCells = 16 * 64;
#else
inline constexpr std::size_t kSmallWordDigits = 8;
inline constexpr std::size_t kSmallProductCells = 8 * 13;
#endif
// The most cells the longer operand of the vector kernels' path may have
// (64-bit builds; others have no such path).
inline constexpr std::size_t kVectorProductCells = 1536;

// out becomes the magnitude of a b in normal form when a and b have at most
// min(limit, kSmallProductCells) cells each (digits 0..9), or, on 64-bit
// builds whose kernel set has vector kernels, when the longer has
// vector_product_cells to min(vector_product_limit, kVectorProductCells)
// (tuning.h; operands of 81 to 112 cells each, within the limit, take the
// 16-digit columns there too); false, with nothing changed, otherwise. Both operands are read into words before out
// is written, so out may be either of them.
bool small_product_into(Cells& out, const Cells& a, const Cells& b, std::size_t limit);

}  // namespace bigint_detail::words

#endif  // BIGINT_WORDS_SMALL_H
