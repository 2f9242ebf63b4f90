// The paths of a product: what its accumulator holds before the one
// normalize. Private to the library; declared here so tests can reach each
// path and move each threshold.
#ifndef BIGINT_PRODUCTS_H
#define BIGINT_PRODUCTS_H

#include <cstddef>
#include <cstdint>

#include "tuning.h"

namespace bigint_detail {

// The schoolbook on decimal cells, the reference of the others: sets acc[k],
// k < n + m - 1, to the sum of a[j] * b[i] over i + j = k, for the n cells of
// a and the m cells of b (digits 0..9), whatever acc held before. A column
// sum is at most 81 min(n, m); with the carry that normalize brings in (below
// 9 min(n, m)) it fits a 32-bit cell while min(n, m) <= 23,860,929.
void schoolbook_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                            std::size_t m, std::int32_t* acc);

enum class ProductPath { decimal_schoolbook, short_multiplier, words_schoolbook, packed_transform };

// The path the thresholds in tuning.h choose for operands of n and m cells.
ProductPath product_path(std::size_t n, std::size_t m);

// The accumulator of a product by the chosen path: the column sums in
// acc[0, n + m - 1) (decimal schoolbook; acc[n + m - 1] untouched), or the
// product's digits in acc[0, n + m) (packed paths). Either way one normalize
// of acc[0, n + m] with a zero top cell yields the product. acc is distinct
// from a and b, which may be the same cells. spare: null, or a itself with
// room for spare_room cells that the caller gives up, for the packed path's
// work (packed_transform_product).
void product_cells(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                   std::int32_t* acc, std::int32_t* spare = nullptr, std::size_t spare_room = 0);

}  // namespace bigint_detail

#endif  // BIGINT_PRODUCTS_H
