// The library's thresholds and switches, private to it. Each is a variable so
// that tests can force either side of it; the values are explained where they
// are defined.
#ifndef BIGINT_TUNING_H
#define BIGINT_TUNING_H

#include <cstddef>

namespace bigint_detail {

// Products use transforms when the shorter operand has at least
// transform_threshold cells and the lengths multiply to at least
// transform_area (multiply.cpp); below either, the schoolbook.
extern std::size_t transform_threshold;
extern std::size_t transform_area;
// Products whose shorter operand has at least packed_transform_threshold
// cells go through transforms of packed words (transform/packed.h) and are
// carried there; packed_products off, every product takes the column sums.
extern std::size_t packed_transform_threshold;
// Below it, from words_threshold cells on, the schoolbook on words of eight
// digits (words/words.h).
extern std::size_t words_threshold;
extern bool packed_products;
// log2 of the longest transform, at most 23 (the primes' limit).
extern int transform_log_limit;
// The longest shorter operand whose column sums, with their carries, fit a
// 32-bit cell: 90 min(n, m) <= 2^31 - 1. Longer products are formed from
// partial products of shorter pieces instead.
extern std::size_t column_term_limit;
// Whether divide and modulo take the one-pass short division for divisors
// that fit in 64 bits (divide.cpp); off, every division is the long one.
extern bool short_division;

}  // namespace bigint_detail

#endif  // BIGINT_TUNING_H
