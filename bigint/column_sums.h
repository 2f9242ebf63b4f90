// Column sums of cell products: the accumulator of a product before its one
// normalize. Private to the library; declared here so tests can reach each path.
#ifndef BIGINT_COLUMN_SUMS_H
#define BIGINT_COLUMN_SUMS_H

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// acc[k] += sum of a[j] * b[i] over i + j = k, for the n cells of a and the m
// cells of b; acc has at least n + m - 1 cells and is distinct from a and b
// (a and b may be the same cells).
void schoolbook_column_sums(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                            std::size_t m, std::int32_t* acc);

}  // namespace bigint_detail

#endif  // BIGINT_COLUMN_SUMS_H
