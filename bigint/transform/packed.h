// Products of decimal cells through transforms of packed words: K digits to
// a word, the convolution modulo two primes joined by the Chinese remainder
// theorem, and carries settled in 64-bit words.
#ifndef BIGINT_TRANSFORM_PACKED_H
#define BIGINT_TRANSFORM_PACKED_H

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// Sets acc[k], k < n + m, to digit k (0..9) of the product of the n cells of
// a and the m cells of b (digits 0..9, least significant first), whatever
// acc held before; acc is distinct from a and b, which may be the same cells
// (a square takes one forward transform per prime). Exact at every length:
// transforms longer than 2^log_limit points are cut into blocks.
// spare, when not null, is a itself, with room for spare_room >= n cells
// that the caller gives up (x *= y, whose old cells are released after): the
// one-transform paths on one thread then keep their residues there, over the
// cells once read (whether a is the longer operand or the shorter), instead
// of in blocks of their own. Everything that may
// throw runs before those cells are overwritten.
void packed_transform_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                              std::size_t m, std::int32_t* acc, int log_limit,
                              std::int32_t* spare = nullptr, std::size_t spare_room = 0);

// Products modulo 10^N - 1, N = K 2^log, through one cyclic convolution of
// 2^log points (half the points of the whole product where that is 2N
// cells long): wrapped_product_cells gives the least such N >= least that
// holds operands of n and m cells with the most digits a word (0 past the
// longest transform);
// wrapped_transform_product sets acc[0, N) to a b mod (10^N - 1), N from
// it, with 10^N - 1 itself standing for 0 where it comes out so. acc is
// distinct from a and b, which may be the same cells.
std::size_t wrapped_product_cells(std::size_t n, std::size_t m, std::size_t least);
void wrapped_transform_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                               std::size_t m, std::size_t cells, std::int32_t* acc);

// The digits per word for a product whose shorter operand has `shorter`
// cells: the most for which every word column sum stays below the product of
// the two primes (see packed.cpp).
int packed_word_digits(std::size_t shorter);

}  // namespace bigint_detail

#endif  // BIGINT_TRANSFORM_PACKED_H
