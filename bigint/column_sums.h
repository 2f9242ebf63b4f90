// Column sums of cell products: the accumulator of a product before its one
// normalize. Private to the library; declared here so tests can reach each
// path and move each threshold.
#ifndef BIGINT_COLUMN_SUMS_H
#define BIGINT_COLUMN_SUMS_H

#include <cstddef>
#include <cstdint>

#include "tuning.h"

namespace bigint_detail {

// Each function sets acc[k], for k < n + m - 1, to the sum of a[j] * b[i] over
// i + j = k, for the n cells of a and the m cells of b (digits 0..9), whatever
// acc held before; acc is distinct from a and b, which may be the same cells.
// A column sum is at most 81 min(n, m); the caller keeps that, plus the carry
// that normalize brings in (below 9 min(n, m)), inside a 32-bit cell.

void schoolbook_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                            std::size_t m, std::int32_t* acc);

// By number-theoretic transforms of at most 2^transform_log_limit points,
// splitting the operands into blocks where one transform would be too long.
void transform_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                           std::size_t m, std::int32_t* acc);

// The schoolbook or the transforms, as the thresholds in tuning.h choose.
void column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                 std::int32_t* acc);

}  // namespace bigint_detail

#endif  // BIGINT_COLUMN_SUMS_H
